#include "progress/GlobalConfig.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/NotificationScheduler.h"
#include "engine/Prefs.h"
#include "progress/Economy.h"
#include "progress/GameDefine.h"
#include "progress/Util.h"
#include "records/RemoteConfig.h"
#include "records/SavedBoard.h"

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

std::string Shown(float value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

}  // namespace

BObjData GlobalConfig::SavedUnit(const BObjDetail& detail, int32_t posIndex) {
    return BObjData{Util::TypeName(detail.charType), detail.lv, posIndex};
}

void GlobalConfig::Start() {
    // One change: a kill between the flag and the coins must not lose the starting coins.
    PlayerPrefs::Commit([this] {
        if (PlayerPrefs::GetInt(GameDefine::is_first_opened, 0) == 0) {
            PlayerPrefs::SetInt(GameDefine::is_first_opened, 1);
            UpdateCoin(static_cast<float>(StartCoin()));
        }
        Util::SetUnlock(CharacterType::DINOSAUR, 0);
        Util::SetUnlock(CharacterType::CHARACTER, 0);
    });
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
    const int32_t stored = PlayerPrefs::GetInt("lv", 0);
    if (stored >= 0 && stored <= kMaxStoredLv) return stored;
    const int32_t safe = stored < 0 ? 0 : kMaxStoredLv;
    Debug::LogError("GlobalConfig: stored level " + std::to_string(stored) + " outside 0.." +
                    std::to_string(kMaxStoredLv) + "; repaired to " + std::to_string(safe));
    PlayerPrefs::SetInt("lv", safe);
    return safe;
}

void GlobalConfig::IncreaseLv() {
    PlayerPrefs::SetInt("lv", std::min(GetLv() + 1, kMaxStoredLv));
}

float GlobalConfig::GetCoin() {
    const float stored = PlayerPrefs::GetFloat("coin", 0.0f);
    if (std::isfinite(stored) && stored >= 0) return stored;
    // An infinite balance gets the store's cap: the most the game ever keeps when clamping.
    const float safe = stored > 0 ? Economy::kCoinCap : 0.0f;
    Debug::LogError("GlobalConfig: stored balance " + Shown(stored) + " repaired to " + Shown(safe));
    PlayerPrefs::SetFloat("coin", safe);
    return safe;
}

void GlobalConfig::UpdateCoin(float change) {
    // Coins that are no number would turn the balance into none: the change is dropped.
    if (std::isnan(change)) {
        Debug::LogError("GlobalConfig: a balance change that is not a number was ignored");
        return;
    }
    PlayerPrefs::SetFloat("coin", Economy::CreditBalance(GetCoin(), change, ClampCoinOn()));
}

float GlobalConfig::GetPrice(const char* key) {
    const float stored = PlayerPrefs::GetFloat(key, kDefaultPrice);
    if (std::isfinite(stored) && stored >= 0) return stored;
    // A negative price would pay the player for buying; none at all would never catch up.
    const float safe = stored > 0 ? Economy::kCoinCap : kDefaultPrice;
    Debug::LogError("GlobalConfig: stored price \"" + std::string(key) + "\" " + Shown(stored) +
                    " repaired to " + Shown(safe));
    PlayerPrefs::SetFloat(key, safe);
    return safe;
}

float GlobalConfig::GetDinoPrice() {
    return GetPrice("dinoPrice");
}

float GlobalConfig::GetCharPrice() {
    return GetPrice("charPrice");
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
    SavedBoard::Reading reading = SavedBoard::Read(text);
    // Every level asks again: each bad text is reported (and kept) once.
    if ((reading.unreadable || !reading.skipped.empty()) && text != lastReportedBoard_) {
        lastReportedBoard_ = text;
        if (reading.unreadable) {
            // Kept before anything replaces it: the army may still be recovered from it by hand.
            if (PlayerPrefs::GetString(GameDefine::ally_data_backup, "") != text)
                PlayerPrefs::SetString(GameDefine::ally_data_backup, text);
            Debug::LogError("GlobalConfig: saved board \"" + GameDefine::ally_data + "\" unreadable (" +
                            reading.reason + "); kept under \"" + GameDefine::ally_data_backup +
                            "\", units recovered: " + std::to_string(reading.board.liAOData.size()));
        }
        constexpr size_t kMaxLines = 16;
        for (size_t i = 0; i < reading.skipped.size() && i < kMaxLines; ++i)
            Debug::LogError("GlobalConfig: saved board record " + reading.skipped[i] + "; skipped");
        if (reading.skipped.size() > kMaxLines)
            Debug::LogError("GlobalConfig: saved board: " +
                            std::to_string(reading.skipped.size() - kMaxLines) + " more records skipped");
    }
    if (reading.board.liAOData.empty() && reading.unreadable) return std::nullopt;
    return std::move(reading.board);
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
