// What the result screen pays and where it leads: the battle's coins at once after a win and a
// loss, the bonus under the arrow after a claim, next level or the same level again, the
// no-thanks button after its delay, and the rewards that must not pay twice.
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "progress/Util.h"
#include "result_fixture.h"

using namespace result_test;

namespace {
constexpr float kStart = 500;  // the first launch's grant

struct Outcome {
    const char* what;
    GAME_RESULT result;
    float bonus;  // the tunable that multiplies the battle's coins
    int32_t lvAfter;
};
const Outcome kOutcomes[] = {
    {"won", GAME_RESULT::WIN, 10, 3},
    {"lost", GAME_RESULT::LOSE, 3, 2},
};
}  // namespace

TEST_F(ResultTest, ShowPaysTheBattleCoinsTimesTheWinOrLoseBonusAtOnce) {
    for (const Outcome& c : kOutcomes) {
        SCOPED_TRACE(c.what);
        Fresh();
        BuildScreen(2);
        ASSERT_EQ(Stored(), kStart);
        OpenResult(c.result, 40);
        const bool won = c.result == GAME_RESULT::WIN;

        EXPECT_TRUE(Shown());
        EXPECT_EQ(screen->coinEarn, 40 * c.bonus);
        EXPECT_EQ(Stored(), kStart + 40 * c.bonus) << "paid before any choice";
        EXPECT_EQ(screen->textCoinEarn->text, won ? "400" : "120");
        EXPECT_EQ(screen->isWin, won);
        EXPECT_EQ(screen->victoryTitle->activeSelf(), won);
        EXPECT_EQ(screen->defeatTitle->activeSelf(), !won);
        EXPECT_EQ(screen->textLvComplete->gameObject->activeSelf(), won);
        EXPECT_EQ(screen->textLvComplete->text, "Level Completed Bonus x10") << "set while hidden too";
        EXPECT_TRUE(screen->btnClaim->activeSelf());
        EXPECT_FALSE(screen->btnNoThank->gameObject->activeSelf());
        EXPECT_FALSE(screen->isClaim);
        EXPECT_EQ(ads->interstitialLevels, std::vector<int32_t>{3}) << "the 1-based level just played";
        EXPECT_EQ(scene.ui->textCoin->text, "500") << "the HUD waits for the next lay-out";
    }
}

TEST_F(ResultTest, LevelCompletedLineShowsTheWinBonusInItsShortestForm) {
    BuildScreen();
    scene.rc->winBonusCoin = 2.5f;
    OpenResult(GAME_RESULT::WIN, 4);
    EXPECT_EQ(screen->textLvComplete->text, "Level Completed Bonus x2.5");
    EXPECT_EQ(Stored(), kStart + 10);
}

// 40 coins, x10 after a win: 400 at once; the arrow over a x3 segment shows 1200, a claim shows
// 1600 while the coins burst, pays 1200 more a second later and moves on.
TEST_F(ResultTest, ClaimPaysTheBonusUnderTheArrowThenMovesOn) {
    for (const Outcome& c : kOutcomes) {
        SCOPED_TRACE(c.what);
        Fresh();
        BuildScreen(2);
        scene.sound->coinSound = BattleTestScene::Clip("coin");
        RecordingAudio audio;
        screen->liXBonus = {{0, 2}, {-45, 3}};
        ArrowAt(315);
        OpenResult(c.result, 40);
        const float earn = 40 * c.bonus;
        Frames(1);
        EXPECT_EQ(screen->coinBonus, earn * 3);
        EXPECT_EQ(screen->textCoinClaim->text, c.result == GAME_RESULT::WIN ? "1200" : "360");

        ButtonOf(screen->btnClaim)->Click();
        EXPECT_EQ(ads->rewardedLevels, std::vector<int32_t>{3});
        EXPECT_TRUE(screen->isClaim);
        EXPECT_FALSE(screen->btnClaim->activeSelf());
        EXPECT_FALSE(screen->btnNoThanks->activeSelf());
        EXPECT_TRUE(screen->efxCollectCoin->isPlaying());
        EXPECT_EQ(audio.Count("coin"), 1);
        EXPECT_EQ(screen->textCoinEarn->text, c.result == GAME_RESULT::WIN ? "1600" : "480");
        const float z = ArrowZ();
        Seconds(0.5f);
        EXPECT_EQ(ArrowZ(), z) << "the arrow stops at the claim";
        EXPECT_EQ(Stored(), kStart + earn) << "the bonus waits a second";
        EXPECT_EQ(StoredLv(), 2);

        Seconds(0.52f);
        EXPECT_EQ(Stored(), kStart + earn + earn * 3);
        EXPECT_EQ(scene.ui->textCoin->text, Util::ConvertNumber(kStart + earn * 4));
        EXPECT_EQ(StoredLv(), c.lvAfter);
        EXPECT_EQ(bm().state, G_STATE::PREPARE);
        Seconds(0.3f);
        EXPECT_FALSE(Shown()) << "hidden after its 0.25 s shrink";
    }
}

TEST_F(ResultTest, ClaimWithoutRewardChangesNothingAndTheArrowTurnsOn) {
    BuildScreen();
    ads->reward = ScriptedAds::Reward::Never;
    screen->liXBonus = {{0, 2}};
    ArrowAt(350);
    OpenResult(GAME_RESULT::WIN, 40);
    ButtonOf(screen->btnClaim)->Click();
    Frames(10);
    EXPECT_FALSE(screen->isClaim);
    EXPECT_TRUE(screen->btnClaim->activeSelf());
    EXPECT_NE(ArrowZ(), 350);
    EXPECT_EQ(Stored(), kStart + 400);
    EXPECT_TRUE(Shown());
}

// The reward arrives some time after the press: the bonus paid is the one under the arrow then.
TEST_F(ResultTest, TheBonusPaidIsTheOneUnderTheArrowWhenTheRewardArrives) {
    BuildScreen();
    ads->reward = ScriptedAds::Reward::Later;
    screen->liXBonus = {{0, 2}, {-45, 3}};
    ArrowAt(359);  // tested as -1: x2, then 0.3 s later about -46: x3
    OpenResult(GAME_RESULT::WIN, 40);
    Frames(1);
    ButtonOf(screen->btnClaim)->Click();
    EXPECT_EQ(screen->coinBonus, 800);
    Seconds(0.3f);
    EXPECT_EQ(screen->coinBonus, 1200);
    ads->GrantPending();
    Seconds(1.1f);
    EXPECT_EQ(Stored(), kStart + 400 + 1200);
}

// Two presses can bring two rewards, and a reward can come after the screen has moved on: the
// game goes one level on and the bonus is paid once.
TEST_F(ResultTest, ALateOrSecondRewardPaysNothingMore) {
    struct Case {
        const char* what;
        bool secondPress, noThanksFirst;
    };
    const Case cases[] = {{"two presses, two rewards", true, false}, {"reward after no-thanks", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        BuildScreen(1);
        ads->reward = ScriptedAds::Reward::Later;
        screen->liXBonus = {{0, 2}};
        ArrowAt(350);
        OpenResult(GAME_RESULT::WIN, 40);
        Frames(1);
        ButtonOf(screen->btnClaim)->Click();
        if (c.secondPress) ButtonOf(screen->btnClaim)->Click();
        if (c.noThanksFirst) {
            Seconds(scene.rc->TimeDelayNoThank + 0.2f);
            ButtonOf(screen->btnNoThank->gameObject)->Click();
            Seconds(0.3f);
        }
        ads->GrantPending();
        Seconds(1.5f);
        EXPECT_EQ(StoredLv(), 2);
        EXPECT_EQ(Stored(), kStart + 400 + (c.noThanksFirst ? 0 : 800));
        EXPECT_FALSE(Shown());
    }
}

TEST_F(ResultTest, NoThanksAppearsAfterItsDelayGrowsInAndMovesOn) {
    for (const Outcome& c : kOutcomes) {
        SCOPED_TRACE(c.what);
        Fresh();
        BuildScreen(2);
        RecordingAudio audio;
        scene.rc->TimeDelayNoThank = 2;
        OpenResult(c.result, 40);
        Transform* noThank = screen->btnNoThank;
        const double opened = Time::time;
        while (!noThank->gameObject->activeInHierarchy() && Time::time - opened < 3) Frames(1);
        EXPECT_NEAR(Time::time - opened, 2, kFrame + 1e-3) << "hidden for the delay, then shown";
        EXPECT_LT(noThank->localScale().x, 0.3f) << "grows from nothing";
        Seconds(0.16f);
        EXPECT_FLOAT_EQ(noThank->localScale().x, 1) << "full size after 0.15 s";

        const float paid = Stored();
        ButtonOf(noThank->gameObject)->Click();
        ButtonOf(noThank->gameObject)->Click();  // a double tap moves on once
        EXPECT_EQ(StoredLv(), c.lvAfter);
        EXPECT_EQ(Stored(), paid) << "no bonus";
        EXPECT_EQ(audio.Count("button"), 1);
        EXPECT_EQ(bm().state, G_STATE::PREPARE);
        Seconds(0.3f);
        EXPECT_FALSE(Shown());
    }
}

// Rewarded before the reveal delay: the no-thanks button never shows, and the screen closes
// 1.25 s later, which ends the pending reveal.
TEST_F(ResultTest, AnEarlyClaimKeepsTheNoThanksButtonHidden) {
    BuildScreen();
    scene.rc->TimeDelayNoThank = 1.1f;
    OpenResult(GAME_RESULT::WIN, 10);
    Seconds(0.5f);
    ButtonOf(screen->btnClaim)->Click();
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        ASSERT_FALSE(screen->btnNoThank->gameObject->activeInHierarchy()) << "frame " << i;
    }
    EXPECT_FALSE(Shown());
    EXPECT_EQ(StoredLv(), 1);
}

// The next showing starts where the arrow stopped, and the bonus text keeps its value until the
// arrow first enters a segment.
TEST_F(ResultTest, ArrowAndBonusCarryOverToTheNextShowing) {
    BuildScreen();
    screen->liXBonus = {{-90, 4}};
    ArrowAt(270);
    OpenResult(GAME_RESULT::WIN, 10);
    Frames(1);
    EXPECT_EQ(screen->coinBonus, 400);
    ButtonOf(screen->btnClaim)->Click();
    Seconds(1.5f);
    const float stoppedAt = ArrowZ();
    ASSERT_FALSE(Shown());

    screen->liXBonus = {};
    OpenResult(GAME_RESULT::WIN, 20);
    EXPECT_NEAR(ArrowZ(), stoppedAt, 1e-3);
    Frames(3);
    EXPECT_EQ(screen->coinBonus, 400) << "not reset between showings";
    EXPECT_EQ(screen->textCoinClaim->text, "400");
}

// The whole road: a battle won on the board opens the screen 1.5 s after its end, growing in,
// and it pays the drops times ten.
TEST_F(ResultTest, AWonBattleOpensTheScreenThatPaysItsDrops) {
    BuildScreen();
    Fight();
    ASSERT_TRUE(RunUntil([] { return bm().state == G_STATE::END; }, 60));
    const float drops = bm().coinEarn;
    ASSERT_GT(drops, 0);
    EXPECT_FALSE(Shown());
    Seconds(1.52f);
    ASSERT_TRUE(Shown());
    EXPECT_LT(screen->transform()->localScale().x, 1) << "still growing";
    EXPECT_EQ(Stored(), kStart + drops * 10);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(screen->transform()->localScale().x, 1);
}
