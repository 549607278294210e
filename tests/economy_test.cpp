// The money rules without a scene: each case is the values a component reads and the values
// it must write. Expected figures are worked out by hand (or in floats on their own line).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "progress/Economy.h"

namespace {

using Economy::Prices;
using Economy::SpawnButtons;

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

TEST(Economy, RaisedPriceIsTenPercentMoreFloored) {
    // 160 and up: the series a player sees buying one kind over and over.
    const float series[] = {160, 176, 193, 212, 233, 256, 281, 309, 339, 372, 409, 449, 493};
    for (size_t i = 1; i < std::size(series); ++i) EXPECT_EQ(Economy::RaisedPrice(series[i - 1]), series[i]);
    // 1.1f is a little above 1.1: 10 x 1.1f = 11.0000002 floors to 11, not 10.
    EXPECT_EQ(Economy::RaisedPrice(10), 11);
    EXPECT_EQ(Economy::RaisedPrice(0), 0);
    EXPECT_EQ(Economy::RaisedPrice(1), 1);
}

TEST(Economy, CatchUpRaisesTheDearerPriceToAShareOfTheBalanceKeepingTheRatio) {
    struct Case {
        float balance, ratio;
        Prices stored, expected;
    };
    const Case cases[] = {
        {1000, 1.25f, {160, 160}, {416, 416}},  // a tie counts the dinosaur as the dearer one
        {1000, 1.25f, {176, 160}, {416, 378}},
        {1000, 1.25f, {160, 176}, {378, 416}},
        {600, 1.25f, {500, 300}, {500, 300}},  // 250 is below the dearer price: unchanged
        {387, 1.25f, {160, 160}, {161, 161}},
        {384, 1.25f, {160, 160}, {160, 160}},  // exactly the dearer price: unchanged
        {kNaN, 1.25f, {170, 160}, {170, 160}},
        {kInf, 1.25f, {170, 160}, {kInf, kInf}},
        {0, 1.25f, {160, 160}, {160, 160}},
        {3000, 0.6f, {160, 160}, {600, 600}},   // another ratio: 3000 x 0.6 / 3
        {2000, 1.25f, {416, 416}, {833, 832}},  // 416 x (833 / 416) in floats lands just below 833
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("balance " + std::to_string(c.balance) + ", prices " + std::to_string(c.stored.dino) +
                     " / " + std::to_string(c.stored.character));
        const Prices got = Economy::CatchUp(c.stored, c.balance, c.ratio);
        EXPECT_EQ(got.dino, c.expected.dino);
        EXPECT_EQ(got.character, c.expected.character);
    }
}

TEST(Economy, AttackPriceGrowsWithTheLevelIndexUpToTheLimit) {
    struct Case {
        float atkPrice;
        int32_t limit, lv;
        float price;
    };
    const Case cases[] = {
        {100, 20, 0, 100},   {100, 20, 1, 100},  {100, 20, 7, 700}, {100, 20, 20, 2000},
        {100, 20, 45, 2000}, {100, 20, -3, 100}, {100, 0, 9, 100},  // a limit below 1 still counts one step
        {2.5f, 8, 5, 12.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Economy::AttackPrice(c.atkPrice, c.limit, c.lv), c.price) << c.lv << " limit " << c.limit;
}

TEST(Economy, DropIsTheDearerPriceOverTheAttackPriceTimesDamageRoundedHalfToEven) {
    struct Case {
        float dino, character, atkPrice;
        int32_t dmg;
        float coins;
    };
    const Case cases[] = {
        {160, 200, 40, 5, 25},                            // the character is dearer
        {300, 160, 100, 12, 36},                          // the dinosaur is dearer
        {130, 100, 100, 5, 6},                            // 6.5: half to even
        {150, 100, 100, 5, 8},                            // 7.5: half to even
        {160, 160, 100, 0, 0},   {160, 160, 2000, 1, 0},  // 0.08 rounds to nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(Economy::DropCoins(c.dino, c.character, c.atkPrice, c.dmg), c.coins)
            << c.dino << " " << c.character << " " << c.atkPrice << " " << c.dmg;
    // Division first, in floats: 1e8 / 3 is 33333334 as a float, times 3 is 100000002.
    const volatile float third = 1e8f / 3.0f;
    EXPECT_EQ(Economy::DropCoins(1e8f, 0, 3, 3), std::nearbyint(third * 3.0f));
}

TEST(Economy, PayoutIsTheDropsTimesTheWinOrLoseBonus) {
    EXPECT_EQ(Economy::Payout(40, true, 10, 3), 400);
    EXPECT_EQ(Economy::Payout(40, false, 10, 3), 120);
    EXPECT_EQ(Economy::Payout(0, true, 10, 3), 0);
    EXPECT_EQ(Economy::Payout(7, true, 2.5f, 3), 17.5f);  // the store floors it when it pays
    // The bonus under the arrow: multiplier x what was paid at once.
    EXPECT_EQ(Economy::Bonus(400, XBonus{0, 3}), 1200);
}

TEST(Economy, DialFindsTheFirstSegmentWhoseWindowHoldsTheArrow) {
    const std::vector<XBonus> dial = {{0, 2}, {-45, 3}, {-90, 5}};
    struct Case {
        float localZ;
        int x;  // 0: no segment
    };
    const Case cases[] = {
        {0, 2},      {350, 2},    {22, 0},  {337.5f, 2},  // 22 is -338, on no window; 337.5 is -22.5
        {337.3f, 0},                                      // -22.7: the half-degree gap
        {337, 3},    {292.5f, 3}, {270, 5}, {180, 0},
    };
    for (const Case& c : cases) {
        const XBonus* s = Economy::FindSegment(dial, Economy::DialAngle(c.localZ));
        EXPECT_EQ(s ? s->x : 0, c.x) << c.localZ;
    }
    EXPECT_EQ(Economy::DialAngle(0), 0) << "exactly 0 stays 0";
    const std::vector<XBonus> overlapping = {{0, 7}, {10, 4}};
    EXPECT_EQ(Economy::FindSegment(overlapping, 0)->x, 7);
    EXPECT_EQ(Economy::FindSegment(overlapping, 25)->x, 4);
    EXPECT_EQ(Economy::FindSegment({}, -10), nullptr);
}

TEST(Economy, ButtonsShowCoinsWhenTheBalanceCoversThePriceAndTeachOneKindPerEarlyLevel) {
    struct Case {
        float balance;
        Prices offered;
        int32_t storedLv;
        SpawnButtons shown;  // dinoCoin, dinoAds, charCoin, charAds
    };
    const Case cases[] = {
        {200, {160, 160}, 2, {true, false, true, false}},
        {40, {160, 176}, 2, {false, true, false, true}},
        {170, {160, 176}, 2, {true, false, false, true}},
        {160, {160, 161}, 5, {true, false, false, true}},   // exactly the price buys
        {200, {160, 160}, 0, {false, false, true, false}},  // first level: warriors only
        {10, {160, 160}, 0, {false, false, false, true}},
        {200, {160, 160}, 1, {true, false, false, false}},  // second level: dinosaurs only
        {kInf, {160, 160}, 1, {false, true, false, true}},  // no finite balance: advertisements only
        {kNaN, {160, 160}, 3, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        const SpawnButtons got = Economy::ButtonsFor(c.balance, c.offered, c.storedLv);
        EXPECT_EQ(got, c.shown) << "balance " << c.balance << " level " << c.storedLv << ": " << got.dinoCoin
                                << got.dinoAds << got.charCoin << got.charAds;
    }
}

TEST(Economy, StoreKeepsWholeAmountsNeverBelowZeroAndCapsOnlyWhenClamping) {
    struct Case {
        float balance, change;
        bool clamp;
        float stored;
    };
    const Case cases[] = {
        {500, -160, false, 340},     {100, -160, false, 0},  {10, 0.75f, false, 10},
        {6e16f, 6e16f, true, 1e17f}, {kInf, 0, false, kInf}, {kInf, 0, true, 1e17f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Economy::CreditBalance(c.balance, c.change, c.clamp), c.stored)
            << c.balance << " + " << c.change;
    EXPECT_TRUE(std::isnan(Economy::CreditBalance(kNaN, 5, true)));
    EXPECT_GT(Economy::CreditBalance(6e16f, 6e16f, false), 1e17f) << "no cap without the switch";
    EXPECT_EQ(Economy::StoredPrice(176.9f, false, false), 176);
    EXPECT_EQ(Economy::StoredPrice(3e17f, true, false), 1e17f);
    EXPECT_EQ(Economy::StoredPrice(3e16f, true, true), 2.5e16f);
    EXPECT_EQ(Economy::StoredPrice(3e16f, false, true), 3e16f) << "the low cap needs the clamp switch too";
}

TEST(Economy, WalletShowsTheDropsOnTopOfTheStoredBalanceUntilItReloads) {
    Economy::Wallet w;
    w.Reload(500);
    w.Drop(25);
    w.Drop(36);
    EXPECT_EQ(w.stored, 500);
    EXPECT_EQ(w.shown, 561);
    w.Reload(1110);
    EXPECT_EQ(w.shown, 1110);
}

}  // namespace
