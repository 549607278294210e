#include "progress/GlobalConfig.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/NotificationScheduler.h"
#include "engine/Prefs.h"
#include "progress/Economy.h"
#include "progress/GameDefine.h"
#include "progress/Util.h"
#include "records/RecordCheck.h"
#include "records/RemoteConfig.h"

namespace {

// Tunables used as switches act only when exactly 1. Without a holder (a scene started on its
// own) the built-in defaults apply.
bool ClampCoinOn() {
    return RemoteConfig::instance && RemoteConfig::instance->ClampCoin == 1;
}
bool ClampDinoPriceOn() {
    return RemoteConfig::instance && RemoteConfig::instance->ClampDinoPrice == 1;
}
int32_t StartCoin() {
    return RemoteConfig::instance ? RemoteConfig::instance->StartCoin : RemoteConfig::builtInStartCoin;
}

constexpr int64_t kDaySeconds = 24 * 60 * 60;

}  // namespace

BObjData GlobalConfig::SavedUnit(const BObjDetail& detail, int32_t posIndex) {
    return BObjData{Util::TypeName(detail.charType), detail.lv, posIndex};
}

void GlobalConfig::Start() {
    if (PlayerPrefs::GetInt(GameDefine::is_first_opened, 0) == 0) {
        PlayerPrefs::SetInt(GameDefine::is_first_opened, 1);
        UpdateCoin(static_cast<float>(StartCoin()));
    }
    Util::SetUnlock(CharacterType::DINOSAUR, 0);
    Util::SetUnlock(CharacterType::CHARACTER, 0);
    isTurnOnSound = PlayerPrefs::GetInt(GameDefine::is_turn_on_sound, 1) == 1;
    // A phone shows due reminders while the game is closed; ours come out at the next start.
    NotificationScheduler::DeliverDue();
    SetUpNotification();
}

void GlobalConfig::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GlobalConfig::OnApplicationQuit() {
    PlayerPrefs::Save();
}

int32_t GlobalConfig::GetLv() {
    return PlayerPrefs::GetInt("lv", 0);
}

void GlobalConfig::IncreaseLv() {
    PlayerPrefs::SetInt("lv", GetLv() + 1);
}

float GlobalConfig::GetCoin() {
    return PlayerPrefs::GetFloat("coin", 0.0f);
}

void GlobalConfig::UpdateCoin(float change) {
    PlayerPrefs::SetFloat("coin", Economy::CreditBalance(GetCoin(), change, ClampCoinOn()));
}

float GlobalConfig::GetDinoPrice() {
    return PlayerPrefs::GetFloat("dinoPrice", 160.0f);
}

float GlobalConfig::GetCharPrice() {
    return PlayerPrefs::GetFloat("charPrice", 160.0f);
}

float GlobalConfig::ClampPrice(float value) {
    return Economy::StoredPrice(value, ClampCoinOn(), ClampDinoPriceOn());
}

void GlobalConfig::SetDinoPrice(float value) {
    PlayerPrefs::SetFloat("dinoPrice", ClampPrice(value));
}

void GlobalConfig::SetCharPrice(float value) {
    PlayerPrefs::SetFloat("charPrice", ClampPrice(value));
}

void GlobalConfig::SaveAllyData() {
    if (!allyBoardSource) {
        Debug::LogWarning("GlobalConfig: no board to save yet; the saved board is left as it is");
        return;
    }
    // A saved board that cannot be read must reach the log before this write replaces it.
    if (!savedBoardChecked_) LoadAllyData();
    PlayerPrefs::SetString(GameDefine::ally_data, Json::ToText(allyBoardSource()));
}

std::optional<AllyData> GlobalConfig::LoadAllyData() {
    savedBoardChecked_ = true;
    std::string text = PlayerPrefs::GetString(GameDefine::ally_data, "");
    if (text.empty()) return std::nullopt;
    AllyData board;
    std::string reason;
    if (Json::FromText(text, board, reason) && RecordCheck::Board(board, reason)) return board;
    // Every level asks again; one line per bad text is enough.
    if (text != lastRejectedBoard_) {
        lastRejectedBoard_ = text;
        Debug::LogError("GlobalConfig: saved board \"" + GameDefine::ally_data + "\" rejected (" + reason +
                        "); no saved board placed");
    }
    return std::nullopt;
}

void GlobalConfig::TurnOnSound() {
    PlayerPrefs::SetInt(GameDefine::is_turn_on_sound, 1);
    isTurnOnSound = true;
}

void GlobalConfig::TurnOffSound() {
    PlayerPrefs::SetInt(GameDefine::is_turn_on_sound, 0);
    isTurnOnSound = false;
}

void GlobalConfig::SetUnlockDefaultCharacter() {
    Util::SetUnlock(CharacterType::DINOSAUR, 0);
    Util::SetUnlock(CharacterType::CHARACTER, 0);
}

void GlobalConfig::SetUpNotification() {
    if (PlayerPrefs::GetInt(GameDefine::is_set_up_notification, 0) != 0) return;
    NotificationScheduler::Initialise(true);
    for (int64_t days : {1, 3, 6, 9})
        NotificationScheduler::Schedule("Rumblox!", "Come get your free coins", days * kDaySeconds, "icon_1",
                                        "icon_0", "");
    // Written last: a launch that ends before this line schedules again next time, after
    // cancelling what it had asked for.
    PlayerPrefs::SetInt(GameDefine::is_set_up_notification, 1);
}
