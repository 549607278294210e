// The game's money rules in one place: unit prices, the coins a hit drops, the result screen's
// payout and bonus, which purchase buttons show, and the caps of the store. Plain functions
// over plain values, so that the balance report, the level checker and the tests can run them
// without a scene; the components call them with what they read from the store and tunables.
//
// Every amount is a whole number held in a 32-bit float, and the arithmetic stays in floats:
// the thresholds then fall exactly where the player's balance crosses them.
#pragma once
#include <cstdint>
#include <vector>

#include "records/XBonus.h"

namespace Economy {

// The price of each kind's next unit.
struct Prices {
    float dino = 160;
    float character = 160;

    float Dearer() const { return dino > character ? dino : character; }
    bool operator==(const Prices&) const = default;
};

// A coin purchase makes its kind 10 % dearer: floor(stored x 1.1).
float RaisedPrice(float stored);

// At a new level the dearer price catches up with floor(balance x ratio / 3) and the other
// keeps its proportion to it (a tie counts the dinosaur as the dearer one). Prices never fall;
// a balance that is no number leaves them as they are.
Prices CatchUp(Prices stored, float balance, float ratio);

// The divisor that turns damage into coins: atkPrice x the level index clamped to
// 1..limit (at least one step even when a remote limit falls below 1: a price of 0 would make
// every hit pay infinite coins).
float AttackPrice(float atkPrice, int32_t limit, int32_t lv);

// The coins of one hit: the dearer price / attack price x damage, rounded half to even.
float DropCoins(float dinoPrice, float charPrice, float atkPrice, int32_t dmg);

// What the result screen pays at once: the battle's drops times the win or the lose bonus.
float Payout(float coinEarn, bool isWin, float winBonusCoin, float loseBonusCoin);

// The bonus dial. DialAngle moves the arrow's local z angle in [0, 360) onto the dial's scale
// (-360, 0]; a segment's window reaches 22.5 degrees below its centre and 22 above; the first
// segment in list order whose window holds the angle wins (null when none does).
float DialAngle(float localZ);
bool InWindow(const XBonus& segment, float dialAngle);
const XBonus* FindSegment(const std::vector<XBonus>& segments, float dialAngle);
float Bonus(float coinEarn, const XBonus& segment);

// The four purchase buttons. Each kind shows exactly one of its two (coins when the balance
// covers its price); the first level teaches warriors only, the second dinosaurs only; a
// balance that is no finite number shows only the advertisement buttons.
struct SpawnButtons {
    bool dinoCoin = false, dinoAds = false, charCoin = false, charAds = false;
    bool operator==(const SpawnButtons&) const = default;
};
SpawnButtons ButtonsFor(float balance, Prices offered, int32_t storedLv);

// The store's caps, used only when the clamp switch is on.
inline constexpr float kCoinCap = 1e17f;
inline constexpr float kLowPriceCap = 2.5e16f;

// The stored balance after a change: never below 0, capped when clamping, floored. NaN stays
// NaN, as the store must keep it.
float CreditBalance(float balance, float change, bool clampCoin);
// A price as stored: capped when clamping (the low cap with its switch), floored.
float StoredPrice(float price, bool clampCoin, bool lowPriceCap);

// The two balances the player sees: the stored one, which changes only between battles, and
// the shown one on the HUD, which also counts this battle's drops.
struct Wallet {
    float stored = 0;
    float shown = 0;

    // The HUD shows the stored balance again (a new lay-out, a purchase, a claim).
    void Reload(float storedBalance) {
        stored = storedBalance;
        shown = storedBalance;
    }
    // A hit's coins show at once; the store is credited by the result screen.
    void Drop(float coins) { shown += coins; }
};

}  // namespace Economy
