#include "progress/Util.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/BattleManager.h"
#include "engine/Prefs.h"
#include "progress/Economy.h"
#include "progress/GameDefine.h"
#include "records/RemoteConfig.h"

namespace {
bool IsDinosaurName(const std::string& type) {
    return type == EnumName(CharacterType::DINOSAUR);
}
}  // namespace

const std::string& Util::GetPrefixByType(const std::string& type) {
    return IsDinosaurName(type) ? GameDefine::prefix_dino : GameDefine::prefix_character;
}

CharacterType Util::ConvertCharacterType(const std::string& type) {
    return IsDinosaurName(type) ? CharacterType::DINOSAUR : CharacterType::CHARACTER;
}

std::string Util::TypeName(CharacterType type) {
    return std::string(EnumName(type));
}

std::string Util::UnlockKey(CharacterType type, int32_t id) {
    const std::string& prefix =
        type == CharacterType::DINOSAUR ? GameDefine::prefix_dino_unlock : GameDefine::prefix_char_unlock;
    return prefix + std::to_string(id);
}

bool Util::IsUnlock(CharacterType type, int32_t id) {
    return PlayerPrefs::GetInt(UnlockKey(type, id), 0) == 1;
}

void Util::SetUnlock(CharacterType type, int32_t id) {
    PlayerPrefs::SetInt(UnlockKey(type, id), 1);
}

std::string Util::ConvertNumber(float number) {
    // Comparisons and divisions stay in 32-bit floats: the thresholds then fall exactly where
    // the player's balance (a float) crosses them.
    float whole;
    const char* suffix;
    if (number < 10000.0f) {
        whole = std::floor(number);
        suffix = "";
    } else if (number < 1e7f) {
        whole = std::floor(number / 1000.0f);
        suffix = "K";
    } else if (number < 1e10f) {
        whole = std::floor(number / 1e6f);
        suffix = "M";
    } else if (number < 1e13f) {
        whole = std::floor(number / 1e9f);
        suffix = "B";
    } else {
        whole = std::floor(number / 1e12f);  // also NaN and infinity
        suffix = "T";
    }
    if (std::isnan(whole)) return std::string("NaN") + suffix;
    if (std::isinf(whole)) return std::string(whole < 0 ? "-Infinity" : "Infinity") + suffix;
    // %.0f of a whole float is its exact decimal digits, however large; + 0.0f turns -0 into 0.
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", static_cast<double>(whole + 0.0f));
    return std::string(digits) + suffix;
}

float Util::GetAtkPrice() {
    return GetAtkPrice(BattleManager::instance ? BattleManager::instance->lv : 0);
}

float Util::GetAtkPrice(int32_t lv) {
    const RemoteConfig* rc = RemoteConfig::instance;
    float atkPrice = rc ? rc->atkPrice : RemoteConfig::builtInAtkPrice;
    int32_t limit = rc ? rc->lvLimitAtkPrice : RemoteConfig::builtInLvLimitAtkPrice;
    return Economy::AttackPrice(atkPrice, limit, lv);
}
