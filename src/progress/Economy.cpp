/*
 * Pure arithmetic behind prices, drops and rewards: the functions keep no state, so the caller
 * loads and stores each value. AttackPrice yields the divisor that DropCoins expects, and a wheel
 * result passes through DialAngle, FindSegment and Bonus in that order. CreditBalance and
 * StoredPrice shape amounts just before they are written to the store.
 */
#include "progress/Economy.h"

#include <algorithm>
#include <cmath>

namespace Economy {

float RaisedPrice(float stored) {
    // Flooring leaves prices below 10 unchanged: 9 gives floor(9.9) = 9.
    return std::floor(stored * 1.1f);
}

Prices CatchUp(Prices stored, float balance, float ratio) {
    const float d = stored.dino;
    const float c = stored.character;
    const float m = stored.Dearer();
    const float t = std::floor(balance * ratio / 3.0f);
    if (!(t > m)) return stored;  // also a balance that is no number
    if (d == m) return {t, std::floor(c * (t / d))};
    // Stored prices 160 and 200 with t = 500 become floor(160 x 2.5) = 400 and 500.
    return {std::floor(d * (t / c)), t};
}

float AttackPrice(float atkPrice, int32_t limit, int32_t lv) {
    // The outer max wins over a limit below 1: level 7 gives 5 with limit 5, but 1 with limit 0.
    const int32_t steps = std::max(1, std::min(lv, limit));
    return atkPrice * static_cast<float>(steps);
}

float DropCoins(float dinoPrice, float charPrice, float atkPrice, int32_t dmg) {
    const float dearer = dinoPrice > charPrice ? dinoPrice : charPrice;
    // Whole coins, a half to the even neighbour (the default rounding mode).
    return std::nearbyint(dearer / atkPrice * static_cast<float>(dmg));
}

float Payout(float coinEarn, bool isWin, float winBonusCoin, float loseBonusCoin) {
    return coinEarn * (isWin ? winBonusCoin : loseBonusCoin);
}

float DialAngle(float localZ) {
    return localZ > 0 ? localZ - 360 : localZ;
}

bool InWindow(const XBonus& segment, float dialAngle) {
    const auto degree = static_cast<float>(segment.degree);
    // A centre of -45 covers -67.5 to -23, both ends included.
    return dialAngle >= degree - 22.5f && dialAngle <= degree + 22;
}

const XBonus* FindSegment(const std::vector<XBonus>& segments, float dialAngle) {
    for (const XBonus& segment : segments)
        if (InWindow(segment, dialAngle)) return &segment;
    return nullptr;
}

float Bonus(float coinEarn, const XBonus& segment) {
    return coinEarn * static_cast<float>(segment.x);
}

SpawnButtons ButtonsFor(float balance, Prices offered, int32_t storedLv) {
    // NaN fails every comparison below and would hide all four buttons.
    if (!std::isfinite(balance)) return {false, true, false, true};
    SpawnButtons b;
    b.dinoAds = balance < offered.dino;
    b.charAds = balance < offered.character;
    b.charCoin = balance >= offered.character;
    b.dinoCoin = balance >= offered.dino;
    if (storedLv == 0) {
        b.dinoCoin = b.dinoAds = false;
    } else if (storedLv == 1) {
        b.charCoin = b.charAds = false;
    }
    return b;
}

float CreditBalance(float balance, float change, bool clampCoin) {
    float value = balance + change;
    // NaN fails this test too, so it passes through.
    if (value <= 0.0f) value = 0.0f;
    // std::clamp keeps NaN as NaN.
    if (clampCoin) value = std::clamp(value, 0.0f, kCoinCap);
    return std::floor(value);
}

// Without clampCoin, lowPriceCap has no effect.
float StoredPrice(float price, bool clampCoin, bool lowPriceCap) {
    // One cap for both kinds, whatever the low cap's switch is named after.
    if (clampCoin) price = std::clamp(price, 0.0f, lowPriceCap ? kLowPriceCap : kCoinCap);
    return std::floor(price);
}

}  // namespace Economy
