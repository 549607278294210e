#include "progress/Util.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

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

namespace {
// Beyond a million T the short form would run to dozens of digits: a mantissa (one decimal, cut,
// never rounded up) and a power of ten instead, "2.1e18". At most six characters.
std::string PowerOfTen(double number) {
    int exponent = static_cast<int>(std::floor(std::log10(number)));
    double mantissa = number / std::pow(10.0, exponent);
    if (mantissa >= 10) {
        mantissa /= 10;
        ++exponent;
    } else if (mantissa < 1) {
        mantissa *= 10;
        --exponent;
    }
    // A float holds about seven digits: a mantissa a few units in the seventh place short of the
    // next tenth is that tenth (1e18 as a float is 9.99999984e17).
    int tenths = static_cast<int>(std::floor(mantissa * 10 + 1e-5));
    if (tenths >= 100) {
        tenths = 10;
        ++exponent;
    }
    char text[32];
    if (tenths % 10 == 0)
        std::snprintf(text, sizeof text, "%de%d", tenths / 10, exponent);
    else
        std::snprintf(text, sizeof text, "%d.%de%d", tenths / 10, tenths % 10, exponent);
    return text;
}
constexpr float kPowerOfTenFrom = 1e18f;
constexpr float kShortNegativeBelow = -1e7f;
}  // namespace

std::string Util::ConvertNumber(float number) {
    // A finite amount never takes more than a few characters: large negatives read like large
    // positives, and the largest amounts as a power of ten.
    if (std::isfinite(number) && number >= kPowerOfTenFrom) return PowerOfTen(number);
    if (std::isfinite(number) && number <= kShortNegativeBelow) return "-" + ConvertNumber(-number);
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
    // Below the power-of-ten range `whole` is an integer of at most seven digits, exact in an
    // int64: its digits are what "%.0f" prints (-0 reads "0"), without printf's float path,
    // which a hit's coin label and the HUD's balance would pay for on every hit.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, static_cast<int64_t>(whole)).ptr;
    return std::string(digits, end) + suffix;
}

float Util::GetAtkPrice(int32_t lv) {
    const RemoteConfig* rc = RemoteConfig::instance;
    float atkPrice = rc ? rc->atkPrice : RemoteConfig::builtInAtkPrice;
    int32_t limit = rc ? rc->lvLimitAtkPrice : RemoteConfig::builtInLvLimitAtkPrice;
    return Economy::AttackPrice(atkPrice, limit, lv);
}
