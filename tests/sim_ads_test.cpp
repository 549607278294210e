// The scenario runner and the advertising layer: the launch's ad network settings, a purchase
// paid by a watched video, the "ad" lines (close with or without the reward, the reward notice
// after the close notice, a load made to fail), the event lines and the ads state of the dump.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim_test_util.h"

using namespace sim_test;

namespace {

// A level-index-2 player with coins for nothing, so both kinds sell for an advertisement.
std::string Launch(const std::string& ads) {
    // `ads` is pasted in as raw JSON, so it has to be a complete value; the literals join into one
    // line because a script holds one action per line. The saved board has a single unit on slot
    // 7, so the ally counts checked below start from 1.
    return R"({"action":"launch","seed":3,"ads":)" + ads +
           R"(,"prefs":{"is_first_opened":1,"is_show_rate":1,"tutorial_step":3,"lv":2,"coin":5,)"
           R"("AllyData":{"liAOData":[{"type":"DINOSAUR","lv":1,"posIndex":7}]}}})";
}

// Give this the output of a dump action: there "allies" is the list of units, while launch and
// fight lines hold a plain count under the same name.
int Allies(const Json::Value& dump) {
    return static_cast<int>(dump["allies"].size());
}

// Picks the events whose "during" equals the script line number, in the order the run reported
// them and with repeats kept. The result is empty when that line caused none.
std::vector<std::string> EventNames(const SimRun& run, int line) {
    std::vector<std::string> names;
    for (const Json::Value& e : run.events)
        if (e["during"] == line) names.push_back(e["event"].get<std::string>());
    return names;
}

// One game runs through all the cases, so the ally count carries over: 1 at launch, 2 after the
// watched video, still 2 after the skipped one, 3 after the late reward and 4 after the failed
// load. The numbers beside the actions are the ones Line() and "during" use; an action added in
// the middle shifts every check after it.
TEST(SimAds, WatchedSkippedAndLateRewardsAndAFailedLoad) {
    TempDir dir;
    // Loading takes 0.2 s here, so each one-second run leaves ample time for a load to end before
    // the next action.
    const SimRun run =
        RunSim(dir, Script({
                        Launch(R"({"fill":1,"load":0.2,"video":2,"ecpmRewarded":20})"),  // 1
                        R"({"action":"run","seconds":1})",                               // 2
                        R"({"action":"buy","kind":"DINOSAUR","for":"ad"})",              // 3 watched: a unit
                        R"({"action":"run","seconds":1})",                        // 4 the next video loads
                        R"({"action":"press","button":"buyCharAds"})",            // 5 the video comes up
                        R"({"action":"ad","close":"noReward"})",                  // 6 skipped: nothing
                        R"({"action":"dump"})",                                   // 7
                        R"({"action":"run","seconds":1})",                        // 8
                        R"({"action":"press","button":"buyCharAds"})",            // 9
                        R"({"action":"ad","close":"rewardAfterClose"})",          // 10 still pays
                        R"({"action":"dump"})",                                   // 11
                        R"({"action":"ad","failNext":"load"})",                   // 12
                        R"({"action":"run","seconds":1})",                        // 13 that load fails
                        R"({"action":"buy","kind":"CHARACTER","for":"ad"})",      // 14 waits, reloads, shows
                        R"({"action":"dump"})",                                   // 15
                        R"({"action":"ad","close":"reward"})",                    // 16 nothing is up
                        R"({"action":"ad","close":"reward","failNext":"load"})",  // 17
                    }));
    // A refused action still prints its line, so all 17 are expected. Stopping here on a mismatch
    // keeps the checks below from reading the wrong line.
    ASSERT_EQ(run.lines.size(), 17u) << run.out;
    EXPECT_EQ(run.exitCode, 1) << "the last two lines fail";

    const Json::Value& bought = run.Line(3);
    EXPECT_TRUE(bought["bought"].get<bool>()) << bought.dump();
    EXPECT_EQ(bought["ad"]["shown"], "rewarded_video");
    EXPECT_EQ(bought["ad"]["closed"], "reward");
    EXPECT_EQ(bought["price"], 0.0) << "an advertisement costs no coins";
    // Only the start of the list is compared, so events that follow the eight named here do not
    // matter, but their order does.
    const std::vector<std::string> funnel = EventNames(run, 3);
    const std::vector<std::string> want = {"af_rewarded_ad_eligible",
                                           "mobrin_game_ad_show_rewarded_video_not_specified",
                                           "mobrin_game_ad_show",
                                           "af_rewarded_displayed",
                                           "mobrin_game_ad_opened_rewarded_video",
                                           "ad_impression",
                                           "af_rewarded_ad_completed",
                                           "mobrin_game_ad_complete_rewarded_video"};
    // Must stay fatal: with fewer events than `want`, the iterator range below would run past the
    // end of `funnel`.
    ASSERT_GE(funnel.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(funnel.begin(), funnel.begin() + static_cast<long>(want.size())),
              want);
    for (const Json::Value& e : run.events) {
        if (e["during"] != 3) continue;
        if (e["event"] == "mobrin_game_ad_show") {
            // The stored level is an index from 0, so the 2 in the prefs is reported as 2 + 1 = 3,
            // and as text.
            EXPECT_EQ(e["params"]["af_level"], "3") << "the level played";
        }
        if (e["event"] == "ad_impression") {
            // An eCPM is the revenue of a thousand impressions, so a single one at 20 is worth 20
            // / 1000 = 0.02.
            EXPECT_EQ(e["params"]["value"], 0.02);
        }
    }

    EXPECT_EQ(run.Line(6)["shown"], "rewarded_video");
    EXPECT_EQ(Allies(run.Line(7)), 2) << "closed early: no unit";
    EXPECT_EQ(run.Line(7)["ads"]["onScreen"], nullptr);
    EXPECT_GT(run.Line(7)["ads"]["outbox"].get<int>(), 10) << "every event waits for a collector";
    EXPECT_EQ(Allies(run.Line(11)), 3) << "the reward notice after the close notice still pays";

    EXPECT_EQ(run.Line(14)["ad"]["shown"], "rewarded_video") << run.Line(14).dump();
    EXPECT_TRUE(run.Line(14)["bought"].get<bool>());
    EXPECT_EQ(Allies(run.Line(15)), 4);
    // The empty default makes a line without "error" fail the search as an ordinary test failure.
    EXPECT_NE(run.Line(16).value("error", std::string()).find("no advertisement came on screen"),
              std::string::npos);
    EXPECT_NE(run.Line(17).value("error", std::string()).find("either \"close\" or \"failNext\""),
              std::string::npos);
}

TEST(SimAds, ANetworkThatNeverFillsGivesNothingAndTheLaunchChecksItsSettings) {
    TempDir dir;
    const SimRun run = RunSim(dir, Script({
                                       Launch(R"({"fill":0,"load":0.1})"),
                                       R"({"action":"buy","kind":"DINOSAUR","for":"ad"})",
                                       R"({"action":"dump"})",
                                       Launch(R"({"fill":2})"),
                                   }));
    ASSERT_EQ(run.lines.size(), 4u) << run.out;
    EXPECT_FALSE(run.Line(2)["bought"].get<bool>());
    EXPECT_EQ(run.Line(2)["ad"]["shown"], nullptr) << "waited out the load, then no interstitial either";
    // Just the unit the launch laid out.
    EXPECT_EQ(Allies(run.Line(3)), 1);
    EXPECT_EQ(run.Line(3)["ads"]["waiting"], 0) << "the request has ended";
    // The refusal costs only this line, and its message quotes the value it was given.
    EXPECT_NE(run.Line(4).value("error", std::string()).find("fill \"2\" refused"), std::string::npos);
}

}  // namespace
