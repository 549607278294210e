// The bonus dial: the arrow's angle moved onto (-360, 0], the segment windows (22.5 below the
// centre, 22 above), gaps and overlaps, the turning arrow, and the game's own segments.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "content/BonusDial.h"
#include "progress/Util.h"
#include "result_fixture.h"

using namespace result_test;

namespace {
// Eight segments 45 degrees apart, multiplier = its index + 2.
std::vector<XBonus> Octants() {
    std::vector<XBonus> list;
    for (int i = 0; i < 8; ++i) list.push_back({-45 * i, i + 2});
    return list;
}
}  // namespace

TEST(ResultDial, AnglesMoveOntoTheDialScaleAndFallIntoWindows) {
    struct Case {
        float localZ;
        float dial;
        int x;  // multiplier found in Octants(), 0 = none
    };
    const Case cases[] = {
        {350, -10, 2},        // tested as -10: the segment of degree 0
        {0, 0, 2},            // exactly 0 stays 0
        {337.5f, -22.5f, 2},  // the lower end of a window belongs to it
        {337.3f, -22.7f, 0},  // between [-67.5, -23] and [-22.5, 22]: a gap
        {337.0f, -23.0f, 3},  // the upper end (22, not 22.5) belongs too
        {315, -45, 3},       {90, -270, 8},
        {45.5f, -314.5f, 9}, {22.5f, -337.5f, 9},  // the last window reaches down to -337.5
        {22.0f, -338.0f, 0},                       // and no further: nothing covers the top's other side here
        {1, -359, 0},
    };
    const std::vector<XBonus> dial = Octants();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.localZ);
        EXPECT_NEAR(UIResult::DialAngle(c.localZ), c.dial, 1e-3);
        const XBonus* found = UIResult::FindSegment(dial, c.dial);
        EXPECT_EQ(found ? found->x : 0, c.x);
    }
}

TEST(ResultDial, TheFirstOfOverlappingSegmentsWinsAndAnEmptyDialFindsNothing) {
    const std::vector<XBonus> overlapping = {{-10, 7}, {0, 4}, {-10, 9}};
    EXPECT_EQ(UIResult::FindSegment(overlapping, -5)->x, 7);
    EXPECT_EQ(UIResult::FindSegment(overlapping, 0)->x, 7);
    EXPECT_EQ(UIResult::FindSegment(overlapping, 15)->x, 4) << "beyond the first window, inside the second";
    EXPECT_EQ(UIResult::FindSegment({}, -10), nullptr);
}

TEST(ResultDial, WinBonusPrintsInTheShortestGeneralForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {{10, "10"},
                          {2.5f, "2.5"},
                          {3, "3"},
                          {0.1f, "0.1"},
                          {12.75f, "12.75"},
                          {0, "0"},
                          {-4, "-4"},
                          {1234567, "1234567"},
                          {1e20f, "1E+20"},
                          {1e-7f, "1E-07"},
                          {0.3333333f, "0.3333333"}};
    for (const Case& c : cases) EXPECT_EQ(UIResult::GeneralNumber(c.value), c.text) << c.value;
}

TEST_F(ResultTest, ArrowTurnsTheNegativeWayAtItsSpeedAndShowsTheBonusUnderIt) {
    BuildScreen();
    screen->liXBonus = Octants();
    ArrowAt(10);
    OpenResult(GAME_RESULT::WIN, 5);  // coinEarn 50
    float last = ArrowZ();
    for (int i = 0; i < 300; ++i) {  // 6 s: more than two full turns
        Frames(1);
        const float z = ArrowZ();
        float step = z - last;
        if (step > 180) step -= 360;  // wrapped from 0 to 360
        ASSERT_NEAR(step, -150 * kFrame, 1e-2) << "frame " << i;
        const XBonus* under = UIResult::FindSegment(screen->liXBonus, UIResult::DialAngle(z));
        if (under) {
            ASSERT_EQ(screen->coinBonus, 50.0f * static_cast<float>(under->x)) << "frame " << i;
        }
        last = z;
    }
    EXPECT_EQ(screen->textCoinClaim->text, Util::ConvertNumber(screen->coinBonus));
}

// A gap (or an empty dial) leaves the bonus and its text as they were.
TEST_F(ResultTest, GapsAndAnEmptyDialKeepTheLastBonus) {
    BuildScreen();
    screen->liXBonus = Octants();
    OpenResult(GAME_RESULT::WIN, 5);
    ArrowAt(340);
    screen->UpdateCoinClaim();
    EXPECT_EQ(screen->coinBonus, 100);
    ArrowAt(337.3f);
    screen->UpdateCoinClaim();
    EXPECT_EQ(screen->coinBonus, 100);
    EXPECT_EQ(screen->textCoinClaim->text, "100");

    Fresh();
    BuildScreen();
    screen->liXBonus = {};
    screen->textCoinClaim->text = "untouched";
    OpenResult(GAME_RESULT::WIN, 5);
    Frames(200);
    EXPECT_EQ(screen->coinBonus, 0);
    EXPECT_EQ(screen->textCoinClaim->text, "untouched");
    ButtonOf(screen->btnClaim)->Click();
    Seconds(1.1f);
    EXPECT_EQ(GlobalConfig::instance->GetCoin(), 500 + 50) << "a claim pays the bonus of 0";
}

// The game's dial: every angle the arrow takes lies in a segment except the half-degree seams,
// every multiplier from 2 to 5 can be reached, and the screen is built with it.
TEST(ResultDial, TheGameDialReachesEveryMultiplierWithOnlyHalfDegreeSeams) {
    const std::vector<XBonus> dial = BonusDial::Segments();
    std::set<int> reached;
    int unmatched = 0;
    constexpr int kSteps = 36000;  // 0.01 degree
    for (int i = 0; i < kSteps; ++i) {
        const float z = 360.0f * static_cast<float>(i) / kSteps;
        const XBonus* s = UIResult::FindSegment(dial, UIResult::DialAngle(z));
        if (!s) {
            ++unmatched;
            continue;
        }
        reached.insert(s->x);
        // The wedge drawn under the arrow carries the multiplier the test finds (on a drawn edge
        // itself either neighbour will do).
        const float clockwise = 360 - z;
        if (std::fmod(clockwise + BonusDial::kStep * 0.5f, BonusDial::kStep) < 0.02f) continue;
        const int drawn = static_cast<int>(std::lround(clockwise / BonusDial::kStep)) % BonusDial::kSegments;
        ASSERT_EQ(s->x, BonusDial::Multiplier(drawn)) << "local angle " << z;
    }
    EXPECT_EQ(reached, (std::set<int>{2, 3, 4, 5}));
    EXPECT_LE(unmatched, BonusDial::kSegments * 50 + BonusDial::kSegments) << "0.5 degree per seam";
}

TEST_F(ResultTest, TheBuiltScreenCarriesTheGameDial) {
    BuildScreen();
    EXPECT_EQ(screen->liXBonus, BonusDial::Segments());
    EXPECT_FALSE(Shown()) << "the scene starts with the screen hidden";
}
