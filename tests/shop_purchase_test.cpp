// Buying units: for coins (charge, 10 % rise, buttons), for a rewarded advertisement (the
// request, the reward on the kept slot, and a slot filled while the advertisement played),
// and which of the four buttons are shown.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "hud_fixture.h"

using namespace hud_test;

TEST_F(HudTest, ButtonsShowCoinsWhenTheBalanceCoversThePriceAndTeachOneKindPerEarlyLevel) {
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        int storedLv;
        float balance, dino, character;
        Shown shown;
    };
    const Case cases[] = {
        {"third level, both covered", 2, 200, 160, 160, {true, false, true, false}},
        {"exactly the price buys", 2, 160, 160, 176, {true, false, false, true}},
        {"below both", 2, 159, 160, 160, {false, true, false, true}},
        {"only the character covered", 5, 300, 400, 250, {false, true, true, false}},
        {"first level: no dinosaur button", 0, 200, 160, 160, {false, false, true, false}},
        {"first level, poor", 0, 10, 160, 160, {false, false, false, true}},
        {"second level: no character button", 1, 200, 160, 160, {true, false, false, false}},
        {"second level, poor", 1, 10, 160, 160, {false, true, false, false}},
        {"past the design", 57, 10, 160, 160, {false, true, false, true}},
        // A stored balance no game writes is repaired where it is read: infinite to the cap,
        // no number to 0.
        {"stored infinite balance reads as the cap", 0, inf, 160, 160, {false, false, true, false}},
        {"stored balance no number reads as 0", 2, nan, 160, 160, {false, true, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        BuildShopLevel(c.storedLv, 0);
        SetWallet(c.balance, c.dino, c.character);
        // Every button starts in the opposite state, so each one is really set.
        const Shown opposite{!c.shown.dinoCoin, !c.shown.dinoAds, !c.shown.charCoin, !c.shown.charAds};
        ui().btnSpawnDinoCoin->SetActive(opposite.dinoCoin);
        ui().btnSpawnDinoAds->SetActive(opposite.dinoAds);
        ui().btnSpawnCharCoin->SetActive(opposite.charCoin);
        ui().btnSpawnCharAds->SetActive(opposite.charAds);
        ui().UpdateBtnSpawnState();
        EXPECT_EQ(ShownButtons(ui()), c.shown);
    }
}

TEST_F(HudTest, CoinPurchaseChargesRaisesThePriceAndSwitchesToTheAdvertisementButtons) {
    BuildShopLevel(2, 200);
    ui().UpdateBtnSpawnState();
    ASSERT_EQ(ShownButtons(ui()), (Shown{true, false, true, false}));

    ui().OnClickSpawnCharacterCoin();
    ASSERT_EQ(bm().liObjAlly.size(), 1u);
    const BattleObj* bought = bm().liObjAlly[0];
    EXPECT_EQ(bought->detail.charType, CharacterType::CHARACTER);
    EXPECT_EQ(bought->detail.lv, 1);
    EXPECT_GE(bought->posIndex, 10);
    EXPECT_EQ(config().GetCoin(), 40);
    EXPECT_EQ(ui().textCoin->text, "40");
    EXPECT_EQ(ui().charPrice, 176);
    EXPECT_EQ(config().GetCharPrice(), 176);
    EXPECT_EQ(ui().textCharPrice->text, "176");
    EXPECT_EQ(ui().dinoPrice, 160);
    EXPECT_EQ(ShownButtons(ui()), (Shown{false, true, false, true}));
    EXPECT_TRUE(ads->rewarded.empty());
}

TEST_F(HudTest, SecondLevelDinosaurForCoinsGoesToSlot13ButForAnAdvertisementToTheSlotSearch) {
    std::set<int> coinSlots, adSlots, thirdLevelSlots;
    for (int seed = 0; seed < 12; ++seed) {
        Again();
        BuildShopLevel(1, 10000);
        Random::InitState(static_cast<uint32_t>(seed));
        ui().OnClickSpawnDinoCoin();
        ASSERT_EQ(bm().liObjAlly.size(), 1u);
        coinSlots.insert(bm().liObjAlly[0]->posIndex);

        ui().OnClickSpawnDinoAds();
        ASSERT_EQ(ads->rewarded.size(), 1u);
        ads->Reward(0);
        ASSERT_EQ(bm().liObjAlly.size(), 2u);
        adSlots.insert(bm().liObjAlly[1]->posIndex);

        Again();
        BuildShopLevel(2, 10000);
        Random::InitState(static_cast<uint32_t>(seed));
        ui().OnClickSpawnDinoCoin();
        thirdLevelSlots.insert(bm().liObjAlly[0]->posIndex);
    }
    EXPECT_EQ(coinSlots, (std::set<int>{13}));
    EXPECT_GT(adSlots.size(), 1u) << "the advertisement purchase has no slot-13 rule";
    EXPECT_EQ(adSlots.count(13), 0u) << "slot 13 was taken by the coin purchase";
    EXPECT_GT(thirdLevelSlots.size(), 1u) << "the rule belongs to the second level only";

    // With slot 13 taken the second level's dinosaur goes where the slot search says.
    Again();
    BuildShopLevel(1, 10000, 160, 160, Taken({13}));
    ui().OnClickSpawnDinoCoin();
    ASSERT_EQ(bm().liObjAlly.size(), 2u);
    EXPECT_NE(bm().liObjAlly[1]->posIndex, 13);
    EXPECT_GE(bm().liObjAlly[1]->posIndex, 10);
}

TEST_F(HudTest, FullBoardBuysNothingChargesNothingAndShowsNoAdvertisement) {
    BuildShopLevel(2, 1000, 160, 160, Taken({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    SetWallet(1000, 160, 160);
    const std::string board = SavedBoard();
    ui().OnClickSpawnDinoCoin();
    ui().OnClickSpawnCharacterCoin();
    ui().OnClickSpawnDinoAds();
    ui().OnClickSpawnCharacterAds();
    EXPECT_EQ(bm().liObjAlly.size(), 15u);
    EXPECT_EQ(config().GetCoin(), 1000);
    EXPECT_EQ(config().GetDinoPrice(), 160);
    EXPECT_EQ(config().GetCharPrice(), 160);
    EXPECT_TRUE(ads->rewarded.empty());
    EXPECT_EQ(SavedBoard(), board);
}

TEST_F(HudTest, AdvertisementPurchaseAsksForARewardedAdAndItsRewardOnlyCreatesTheUnit) {
    BuildShopLevel(4, 50);
    ui().UpdateBtnSpawnState();
    ui().OnClickSpawnCharacterAds();
    ui().OnClickSpawnDinoAds();
    ASSERT_EQ(ads->rewarded.size(), 2u);
    for (const LaterAds::Request& r : ads->rewarded) {
        EXPECT_EQ(r.level, 5) << "the stored level index + 1";
        EXPECT_EQ(r.difficulty, Mobkit::LevelDifficulty::Normal);
        EXPECT_EQ(r.where, "");
        EXPECT_FALSE(r.isRetry);
        EXPECT_FALSE(r.onFail) << "a failed advertisement has nothing to undo";
    }
    EXPECT_TRUE(bm().liObjAlly.empty()) << "nothing before the reward";

    // The buttons are not refreshed by a reward: a state set meanwhile stays.
    ui().btnSpawnDinoCoin->SetActive(true);
    ads->Reward(0);
    ads->Reward(1);
    ASSERT_EQ(bm().liObjAlly.size(), 2u);
    EXPECT_EQ(bm().liObjAlly[0]->detail.charType, CharacterType::CHARACTER);
    EXPECT_EQ(bm().liObjAlly[1]->detail.charType, CharacterType::DINOSAUR);
    EXPECT_EQ(config().GetCoin(), 50);
    EXPECT_EQ(config().GetCharPrice(), 160);
    EXPECT_EQ(config().GetDinoPrice(), 160);
    EXPECT_TRUE(ui().btnSpawnDinoCoin->activeSelf());
}

// The slot is chosen when the button is pressed; the reward comes after the advertisement,
// and meanwhile the player may have bought a unit onto that very slot.
TEST_F(HudTest, RewardOnASlotFilledDuringTheAdvertisementGoesToAnotherFreeSlotOrNowhere) {
    struct Case {
        const char* what;
        std::vector<BObjData> before;  // on the board when the button is pressed
        bool fillChosen;               // a character is bought onto the chosen slot meanwhile
        std::set<int> allowed;         // where the rewarded dinosaur may land; empty: nowhere
    };
    const Case cases[] = {
        {"chosen slot still free: that slot", {}, false, {}},
        {"chosen slot taken: another slot of the front row", {}, true, {10, 11, 12, 13, 14}},
        {"the front row's last slot taken: the middle row", Taken({10, 11, 12, 13}), true, {5, 6, 7, 8, 9}},
        {"the board's last slot taken: nothing",
         Taken({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}),
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Again();
        BuildShopLevel(3, 1000, 160, 160, c.before);
        // The same draw on the same board gives the slot the purchase kept.
        Random::InitState(77);
        ui().OnClickSpawnDinoAds();
        Random::InitState(77);
        const int chosen = bm().GetRandomPosIndex();
        ASSERT_EQ(ads->rewarded.size(), 1u);
        ASSERT_NE(chosen, -1);
        if (c.fillChosen) bm().SpawnRandomCharacterLv1(chosen);
        const size_t alliesBefore = bm().liObjAlly.size();

        ads->Reward(0);

        std::set<int> slots;
        for (const BattleObj* u : bm().liObjAlly)
            EXPECT_TRUE(slots.insert(u->posIndex).second) << "two units on slot " << u->posIndex;
        for (size_t s = 0; s < bm().liAllyPosObj.size(); ++s) {
            if (const BattleObj* u = bm().liAllyPosObj[s]) {
                EXPECT_EQ(u->posIndex, static_cast<int>(s));
            }
        }
        if (c.fillChosen && c.allowed.empty()) {
            EXPECT_EQ(bm().liObjAlly.size(), alliesBefore) << "no free slot left: no unit";
            continue;
        }
        ASSERT_EQ(bm().liObjAlly.size(), alliesBefore + 1);
        const BattleObj* rewarded = bm().liObjAlly.back();
        EXPECT_EQ(rewarded->detail.charType, CharacterType::DINOSAUR);
        if (!c.fillChosen) {
            EXPECT_EQ(rewarded->posIndex, chosen);
        } else {
            EXPECT_NE(rewarded->posIndex, chosen);
            EXPECT_TRUE(c.allowed.count(rewarded->posIndex)) << rewarded->posIndex;
            EXPECT_EQ(On(chosen)->detail.charType, CharacterType::CHARACTER)
                << "the unit bought meanwhile stays";
        }
    }
}

TEST_F(HudTest, RewardAfterTheBattleSceneIsGoneGivesNothing) {
    BuildShopLevel(3, 0);
    ui().OnClickSpawnCharacterAds();
    ASSERT_EQ(ads->rewarded.size(), 1u);
    auto reward = ads->rewarded[0].onReward;
    GameObject::Destroy(bm().gameObject);
    Frames(1);
    ASSERT_EQ(BattleManager::instance, nullptr);
    reward();  // must not touch the destroyed battle
    SUCCEED();
}

// No ad network has started here, so no advertisement ever loads: the request waits for one,
// and nothing is given and nothing is charged.
TEST_F(BattleTest, AdvertisementPurchaseWithNoAdvertisementLoadedGivesNothing) {
    PlayerPrefs::SetInt(GameDefine::is_first_opened, 1);
    PlayerPrefs::SetFloat("coin", 30);
    Build({Level({}, {Dino(1, 0)}), Level({}, {Dino(1, 0)}), Level({}, {Dino(1, 0)})}, 2);
    scene.ui->OnClickSpawnDinoAds();
    Frames(50);
    EXPECT_TRUE(bm().liObjAlly.empty());
    EXPECT_EQ(GlobalConfig::instance->GetCoin(), 30);
    EXPECT_EQ(Mobkit::AdsManager::Instance()->waitingRoutines(), 1);
    Frames(600);  // past the longest wait: the second attempt finds nothing either
    EXPECT_EQ(Mobkit::AdsManager::Instance()->waitingRoutines(), 0);
    EXPECT_TRUE(bm().liObjAlly.empty());
}
