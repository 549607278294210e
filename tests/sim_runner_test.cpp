// The scenario runner as its users run it: a child process reading a script, JSON lines out.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "progress/Util.h"
#include "sim_test_util.h"

namespace {
using sim_test::RunSim;
using sim_test::Script;
using sim_test::SimRun;

// Three levels: the first two as the game starts, the third (index 2) without its own allies,
// so the saved board from the prefs is laid out, against one level-1 character on slot 7.
const std::string kDesign =
    R"({"liLvData":[)"
    R"({"lv":1,"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11}],"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7}]},)"
    R"({"lv":2,"liAOData":[],"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7}]},)"
    R"({"lv":3,"liAOData":[],"liEOData":[{"type":"CHARACTER","lv":1,"posIndex":7}]}]})";

// A returning player (no first-launch grant) on the third level with 1000 coins and two level-1
// dinosaurs on the saved board, who has already seen the rate popup.
std::string LaunchThirdLevel(int seed, const std::string& board =
                                           R"({"liAOData":[{"type":"DINOSAUR","lv":1,"posIndex":5},)"
                                           R"({"type":"DINOSAUR","lv":1,"posIndex":6}]})") {
    return R"({"action":"launch","seed":)" + std::to_string(seed) + R"(,"levelDesign":)" + kDesign +
           R"(,"prefs":{"is_first_opened":1,"is_show_rate":1,"lv":2,"coin":1000,"AllyData":)" + board + "}}";
}

const std::vector<std::string> kFullLevel = {
    LaunchThirdLevel(5),
    R"({"action":"dump"})",
    R"({"action":"buy","kind":"DINOSAUR","for":"coins"})",
    R"({"action":"buy","kind":"CHARACTER","for":"coins"})",
    R"({"action":"drag","from":5,"to":6})",
    R"({"action":"fight"})",
    R"({"action":"run","until":"result","maxSeconds":120})",
    R"({"action":"dump"})",
};

bool HasUnit(const Json::Value& units, const std::string& kind, int lv, int slot) {
    for (const Json::Value& u : units)
        if (u["kind"] == kind && u["lv"] == lv && u["slot"] == slot) return true;
    return false;
}

std::string ReadExample(const std::string& name) {
    std::ifstream file(std::string(RUMBLOX_SOURCE_DIR) + "/examples/" + name);
    EXPECT_TRUE(file) << name;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A JSON value written in a test.
Json::Value J(const std::string& text) {
    std::string error;
    std::optional<Json::Value> v = Json::Parse(text, error);
    EXPECT_TRUE(v) << error << " in " << text;
    return v ? *v : Json::Value();
}

// Every member of `want` has the same value in `got`; objects are compared member by member
// (arrays element by element), so `want` names only what a case is about.
::testing::AssertionResult Holds(const Json::Value& got, const Json::Value& want,
                                 const std::string& at = "") {
    if (want.is_object()) {
        if (!got.is_object())
            return ::testing::AssertionFailure() << at << " is " << got.dump() << ", not an object";
        for (auto it = want.begin(); it != want.end(); ++it) {
            auto found = got.find(it.key());
            if (found == got.end())
                return ::testing::AssertionFailure() << at << "." << it.key() << " is missing";
            if (auto r = Holds(*found, it.value(), at + "." + it.key()); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (want.is_array()) {
        if (!got.is_array() || got.size() != want.size())
            return ::testing::AssertionFailure()
                   << at << " is " << got.dump() << ", not like " << want.dump();
        for (size_t i = 0; i < want.size(); ++i)
            if (auto r = Holds(got[i], want[i], at + "[" + std::to_string(i) + "]"); !r) return r;
        return ::testing::AssertionSuccess();
    }
    if (got != want)
        return ::testing::AssertionFailure() << at << " is " << got.dump() << ", not " << want.dump();
    return ::testing::AssertionSuccess();
}

TEST(SimRunner, ScriptedLevelBuysMergesFightsAndReachesTheResultScreen) {
    TempDir dir;
    SimRun run = RunSim(dir, Script(kFullLevel));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_EQ(run.lines.size(), kFullLevel.size()) << run.out;
    for (const Json::Value& l : run.lines) EXPECT_TRUE(l["ok"].get<bool>()) << l.dump();

    const Json::Value& launch = run.Line(1);
    EXPECT_EQ(launch["design"], "inline");
    EXPECT_EQ(launch["levels"], 3);
    EXPECT_EQ(launch["lv"], 2);
    EXPECT_EQ(launch["caption"], "LEVEL 3");
    EXPECT_EQ(launch["coin"], 1000.0);
    EXPECT_EQ(launch["allies"], 2);

    // Both coin purchases land in the row nearest the enemy, charge the offered price and make
    // their kind 10 % dearer.
    const Json::Value& offered = run.Line(2);
    const Json::Value& dino = run.Line(3);
    const Json::Value& character = run.Line(4);
    const float dinoPrice = offered["dinoPrice"].get<float>(), charPrice = offered["charPrice"].get<float>();
    EXPECT_TRUE(dino["bought"].get<bool>());
    EXPECT_GE(dino["slot"].get<int>(), 10);
    EXPECT_EQ(dino["price"].get<float>(), dinoPrice);
    EXPECT_EQ(dino["coin"].get<float>(), 1000 - dinoPrice);
    EXPECT_EQ(dino["nextPrice"].get<float>(), std::floor(dinoPrice * 1.1f));
    EXPECT_GE(character["slot"].get<int>(), 10);
    EXPECT_NE(character["slot"], dino["slot"]);
    const float left = 1000 - dinoPrice - charPrice;
    EXPECT_EQ(character["coin"].get<float>(), left);

    const Json::Value& merge = run.Line(5);
    EXPECT_EQ(merge["outcome"], "merged");
    EXPECT_EQ(merge["slot"], 6);
    EXPECT_EQ(merge["unit"]["kind"], "DINOSAUR");
    EXPECT_EQ(merge["unit"]["lv"], 2);

    EXPECT_EQ(run.Line(6)["phase"], "BATTLE");
    EXPECT_EQ(run.Line(6)["allies"], 3);

    const Json::Value& result = run.Line(7);
    EXPECT_TRUE(result["reached"].get<bool>());
    EXPECT_EQ(result["phase"], "END");
    EXPECT_EQ(result["result"], "WIN");
    EXPECT_EQ(result["resultScreenOpens"], 1);
    EXPECT_EQ(result["enemies"], 0);

    // The battle's coins were shown on top of the stored balance; the result screen pays them
    // times the win bonus into the store. The saved board is the one the fight started with.
    const Json::Value& state = run.Line(8);
    EXPECT_EQ(state["result"], "WIN");
    EXPECT_GT(state["coinEarn"].get<float>(), 0);
    EXPECT_EQ(state["shownCoin"].get<float>(), left + state["coinEarn"].get<float>());
    ASSERT_TRUE(state["resultScreen"].is_object()) << state.dump();
    EXPECT_GT(state["resultScreen"]["coinEarn"].get<float>(), state["coinEarn"].get<float>());
    EXPECT_EQ(state["coin"].get<float>(), left + state["resultScreen"]["coinEarn"].get<float>());
    EXPECT_EQ(state["allies"].size(), 3u);
    EXPECT_TRUE(HasUnit(state["allies"], "DINOSAUR", 2, 6));
    EXPECT_TRUE(HasUnit(state["allies"], "DINOSAUR", 1, dino["slot"].get<int>()));
    EXPECT_TRUE(HasUnit(state["allies"], "CHARACTER", 1, character["slot"].get<int>()));
    const std::string board = state["savedBoard"].get<std::string>();
    EXPECT_NE(board.find(R"({"type":"DINOSAUR","lv":2,"posIndex":6})"), std::string::npos) << board;
    EXPECT_EQ(board.find(R"("posIndex":5)"), std::string::npos) << board;
    ASSERT_EQ(state["newCardPopups"].size(), 1u);
    EXPECT_EQ(state["newCardPopups"][0]["kind"], "DINOSAUR");
    EXPECT_EQ(state["newCardPopups"][0]["id"], 1);
}

TEST(SimRunner, SameSeedAndScriptGiveTheSameOutputByteForByte) {
    TempDir dir;
    const std::string script = Script(kFullLevel);
    SimRun first = RunSim(dir, script);
    SimRun second = RunSim(dir, script, /*viaStdin=*/true);
    ASSERT_FALSE(first.out.empty());
    EXPECT_EQ(first.out, second.out);
    // Three levels of presses through the pointer, popups opening and closing included.
    const std::string three = ReadExample("three_levels.jsonl");
    SimRun a = RunSim(dir, three), b = RunSim(dir, three);
    ASSERT_FALSE(a.out.empty());
    EXPECT_EQ(a.out, b.out);

    // A second launch in the same process starts over: its lines repeat the first run's.
    SimRun twice = RunSim(dir, script + script);
    ASSERT_EQ(twice.lines.size(), 2 * kFullLevel.size()) << twice.out;
    for (size_t i = 0; i < kFullLevel.size(); ++i) {
        Json::Value a = twice.lines[i], b = twice.lines[i + kFullLevel.size()];
        EXPECT_EQ(b["line"].get<size_t>(), a["line"].get<size_t>() + kFullLevel.size());
        a.erase("line");
        b.erase("line");
        EXPECT_EQ(Json::Dump(a), Json::Dump(b)) << "script line " << i + 1;
    }
}

TEST(SimRunner, TheSeedChoosesTheSlotsOfPurchases) {
    TempDir dir;
    std::vector<std::string> lines;
    for (int seed = 1; seed <= 8; ++seed) {
        lines.push_back(LaunchThirdLevel(seed));
        lines.push_back(R"({"action":"buy","kind":"CHARACTER","for":"coins"})");
    }
    SimRun run = RunSim(dir, Script(lines));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::set<int> slots;
    for (int i = 0; i < 8; ++i) slots.insert(run.Line(2 * i + 2)["slot"].get<int>());
    EXPECT_GT(slots.size(), 1u) << run.out;
}

TEST(SimRunner, DragsLandOnTheAimedSlotAcrossTheBoard) {
    TempDir dir;
    // One dinosaur walks the board: along each row, across rows and corner to corner.
    const std::vector<std::pair<int, int>> moves = {{0, 1},   {1, 2},   {2, 3},  {3, 4},  {4, 9},   {9, 8},
                                                    {8, 7},   {7, 6},   {6, 5},  {5, 10}, {10, 11}, {11, 12},
                                                    {12, 13}, {13, 14}, {14, 0}, {0, 14}, {14, 4},  {4, 10}};
    std::vector<std::string> lines = {
        LaunchThirdLevel(1, R"({"liAOData":[{"type":"DINOSAUR","lv":3,"posIndex":0}]})")};
    for (auto [from, to] : moves)
        lines.push_back(R"({"action":"drag","from":)" + std::to_string(from) + R"(,"to":)" +
                        std::to_string(to) + "}");
    lines.push_back(R"({"action":"drag","from":10,"to":10})");
    lines.push_back(R"({"action":"drag","from":3,"to":4})");
    SimRun run = RunSim(dir, Script(lines));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    for (size_t i = 0; i < moves.size(); ++i) {
        const Json::Value& l = run.Line(static_cast<int>(i) + 2);
        EXPECT_EQ(l["outcome"], "moved") << l.dump();
        EXPECT_EQ(l["slot"], moves[i].second) << l.dump();
        EXPECT_EQ(l["unit"]["lv"], 3) << l.dump();
    }
    const int n = static_cast<int>(moves.size());
    EXPECT_EQ(run.Line(n + 2)["outcome"], "returned");
    EXPECT_EQ(run.Line(n + 2)["slot"], 10);
    EXPECT_EQ(run.Line(n + 3)["outcome"], "nothing");
    EXPECT_TRUE(run.Line(n + 3)["unit"].is_null());
}

TEST(SimRunner, PrefsTakeTheGameTypesOfTheirKeys) {
    TempDir dir;
    SimRun run = RunSim(dir, Script({LaunchThirdLevel(1), R"({"action":"dump"})"}));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Json::Value& state = run.Line(2);
    EXPECT_EQ(state["coin"], 1000.0);  // written as 1000, stored as the float the game reads
    EXPECT_EQ(state["storedLv"], 2);
    EXPECT_EQ(state["caption"], "LEVEL 3");
    EXPECT_TRUE(HasUnit(state["allies"], "DINOSAUR", 1, 5));
    EXPECT_TRUE(HasUnit(state["allies"], "DINOSAUR", 1, 6));
    ASSERT_EQ(state["enemies"].size(), 1u);
    EXPECT_EQ(state["enemies"][0]["kind"], "CHARACTER");
}

TEST(SimRunner, ALevelDesignFileIsFoundNextToTheScript) {
    TempDir dir;
    sim_test::WriteFile(dir.path + "/levels.json", kDesign);
    SimRun run = RunSim(dir, Script({R"({"action":"launch","levelDesign":"levels.json"})"}), false, "/");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.Line(1)["design"], "levels.json");
    EXPECT_EQ(run.Line(1)["levels"], 3);
}

TEST(SimRunner, BadLinesAreReportedWithTheirNumberAndTheRunGoesOn) {
    struct Case {
        std::string line;
        std::string error;  // part of the reason
    };
    // Played in this order after the launch of line 3 (coins 1000, third level).
    const std::vector<Case> cases = {
        {"not json", "not JSON"},
        {"[1, 2]", "must be a JSON object"},
        {R"({"seed": 1})", "missing member \"action\""},
        {R"({"action": 5})", "\"action\" must be a text"},
        {R"({"action": "jump"})", "unknown action \"jump\""},
        {R"({"action": "dump", "verbose": true})", "unknown member \"verbose\""},
        {R"({"action": "buy"})", "missing member \"kind\""},
        {R"({"action": "buy", "kind": "dino"})", "\"kind\" must be one of"},
        {R"({"action": "buy", "kind": "DINOSAUR", "for": "ad"})",
         "the dinosaur advertisement button is not on screen"},
        {R"({"action": "drag", "from": 3, "to": 15})", "\"to\" 15 is out of range 0..14"},
        {R"({"action": "drag", "from": 1.5, "to": 2})", "\"from\" must be a whole number"},
        {R"({"action": "run"})", "either \"seconds\" or \"until\""},
        {R"({"action": "run", "seconds": -1})", "out of range"},
        {R"({"action": "run", "until": "dawn"})", "\"until\" must be one of"},
        {R"({"action": "launch", "prefs": {"coin": "lots"}})", "\"coin\" must be a number"},
        {R"({"action": "launch", "prefs": {"coin": {"int": 5}}})", "reads this key as a float"},
        {R"({"action": "launch", "prefs": {"lv": 1.5}})", "\"lv\" must be a whole number"},
        {R"({"action": "launch", "levelDesign": "no-such-file.json"})", "cannot read the level design file"},
        {R"({"action": "launch", "screen": {"width": 10}})", "out of range 64..8192"},
        // Outside input of any shape gets a line, never a crash or a stall.
        {R"({"action": "launch", "prefs": {"x": )" + std::string(100000, '[') + std::string(100000, ']') +
             "}}",
         "not JSON: nested deeper than 64 levels"},
        {std::string((4 << 20) + 10, ' '), "the line is longer than 4194304 bytes"},
        {[] {
             std::string wide = R"({"action": "dump")";
             for (int i = 0; i < 100000; ++i) wide += ",\"k" + std::to_string(i) + "\":" + std::to_string(i);
             return wide + "}";
         }(),
         "unknown member \"k0\""},
        {R"({"action": "fight"})", ""},  // fine: the battle starts
        {R"({"action": "fight"})", "the fight button is not on screen (phase BATTLE)"},
        {R"({"action": "buy", "kind": "CHARACTER"})",
         "the character coin button is not on screen (phase BATTLE"},
        {R"({"action": "result"})", "missing member \"press\""},
        {R"({"action": "result", "press": "claim"})", "the result screen is not open"},
        {R"({"action": "run", "until": "end", "maxSeconds": 0.1})", "the battle did not end within 0.1 s"},
    };
    std::vector<std::string> lines = {R"({"action": "dump"})", "# a comment, then a blank line",
                                      LaunchThirdLevel(1), ""};
    const int first = static_cast<int>(lines.size()) + 1;
    for (const Case& c : cases) lines.push_back(c.line);
    lines.push_back(R"({"action": "dump"})");

    TempDir dir;
    SimRun run = RunSim(dir, Script(lines));
    EXPECT_EQ(run.exitCode, 1);
    // Comment and blank lines print nothing; every other line prints exactly one line.
    ASSERT_EQ(run.lines.size(), cases.size() + 3) << run.out;

    const Json::Value& early = run.Line(1);
    EXPECT_FALSE(early["ok"].get<bool>());
    EXPECT_NE(early["error"].get<std::string>().find("the first action must be a launch"), std::string::npos);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Json::Value& l = run.Line(first + static_cast<int>(i));
        if (cases[i].error.empty()) {
            EXPECT_TRUE(l["ok"].get<bool>()) << l.dump();
            continue;
        }
        EXPECT_FALSE(l["ok"].get<bool>()) << cases[i].line;
        EXPECT_NE(l.value("error", std::string()).find(cases[i].error), std::string::npos)
            << cases[i].line << " -> " << l.dump();
    }
    // The refused launches left the running game alone.
    const Json::Value& last = run.Line(first + static_cast<int>(cases.size()));
    EXPECT_TRUE(last["ok"].get<bool>()) << last.dump();
    EXPECT_EQ(last["phase"], "BATTLE");
    EXPECT_EQ(last["storedLv"], 2);
}

TEST(SimRunner, ARejectedLevelDesignFailsTheLineButTheGameStartsWithThePackedOne) {
    TempDir dir;
    SimRun run =
        RunSim(dir, Script({R"({"action":"launch","levelDesign":{"liLvData":[]}})", R"({"action":"dump"})"}));
    EXPECT_EQ(run.exitCode, 1);
    const Json::Value& launch = run.Line(1);
    EXPECT_FALSE(launch["ok"].get<bool>());
    EXPECT_NE(launch.value("error", std::string())
                  .find("rejected (not a level design: liLvData: no level); the packed design is played"),
              std::string::npos)
        << launch.dump();
    EXPECT_GT(launch["levels"].get<int>(), 0);
    EXPECT_TRUE(run.Line(2)["ok"].get<bool>());
    EXPECT_EQ(run.Line(2)["caption"], "LEVEL 1");
}

TEST(SimRunner, ABadRecordOfALevelDesignCostsThatRecordAndIsReported) {
    TempDir dir;
    SimRun run = RunSim(
        dir,
        Script(
            {R"({"action":"launch","levelDesign":{"liLvData":[{"lv":1,"liAOData":[{"type":"DINOSAUR","lv":1,"posIndex":2}],"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":15},{"type":"DINOSAUR","lv":2,"posIndex":7}]}]}})",
             R"({"action":"dump"})"}));
    const Json::Value& launch = run.Line(1);
    EXPECT_FALSE(launch["ok"].get<bool>());
    EXPECT_EQ(
        launch.value("error", std::string()),
        "level design inline: level 1, enemy 1 skipped (liLvData[0].liEOData[0].posIndex: slot 15 outside "
        "0..14); the rest is played");
    EXPECT_EQ(launch["levels"], 1);
    const Json::Value& enemies = run.Line(2)["enemies"];
    ASSERT_EQ(enemies.size(), 1u);
    EXPECT_EQ(enemies[0]["slot"], 7);
}

// The remote configuration as a device meets it: the server's document, its failures and the
// cache a previous launch left, with the tunables that differ from the built-in defaults.
TEST(SimRunner, RemoteAndCacheFeedTheRealSynchronisation) {
    TempDir dir;
    SimRun run = RunSim(
        dir,
        Script({
            R"({"action":"launch","remote":{"entries":{"StartCoin":"777","atkPrice":"2.5","Ad_Settings":"{\"WaitDuzTime\":12}"}},"cache":{"StartCoin":321,"LvShowRate":4}})",
            R"({"action":"dump"})",
            R"({"action":"launch","remote":"unreachable","cache":{"StartCoin":321,"LvShowRate":4}})",
            R"({"action":"launch","remote":"timeout"})",
            R"({"action":"launch","remote":"garbage","cache":{"winBonusCoin":20,"LvDesign":{"liLvData":[{"lv":1,"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":3}]}]}}})",
            R"({"action":"launch","remote":"late"})",
            R"({"action":"launch","cache":{"StartCoin":"many"}})",
        }));
    // Each tunable that differs from its built-in default, and where its value came from.
    auto from = [&](int line, const char* name) {
        const Json::Value& t = run.Line(line)["tunables"];
        return t.contains(name) ? Json::Dump(t[name]) : std::string("absent");
    };
    EXPECT_EQ(run.Line(1)["remote"], "fetched");
    EXPECT_EQ(from(1, "StartCoin"), R"({"value":777,"from":"server"})");
    EXPECT_EQ(from(1, "Ad_WaitDuzTime"), R"({"value":12.0,"from":"server"})");
    EXPECT_EQ(from(1, "atkPrice"), R"({"value":2.5,"from":"server"})");
    EXPECT_EQ(from(1, "LvShowRate"), R"({"value":4,"from":"cache"})");
    EXPECT_EQ(from(1, "ZSelected"), R"({"value":-0.8,"from":"scene"})");
    EXPECT_EQ(from(1, "winBonusCoin"), "absent") << "at its built-in default";
    EXPECT_EQ(run.Line(1)["coin"], 777.0) << "the first launch grants the server's starting coins";
    EXPECT_EQ(run.Line(2)["tunables"], run.Line(1)["tunables"]);

    EXPECT_EQ(run.Line(3)["remote"], "not fetched, cached values");
    EXPECT_EQ(from(3, "StartCoin"), R"({"value":321,"from":"cache"})");
    EXPECT_EQ(from(3, "Ad_WaitDuzTime"), "absent");
    EXPECT_EQ(run.Line(3)["coin"], 321.0);
    EXPECT_TRUE(run.Line(4)["ok"].get<bool>()) << "the time-out ends the loading";
    EXPECT_EQ(from(4, "StartCoin"), "absent");
    EXPECT_GE(run.Line(4).value("loadedAt", 0.0), 4.0);
    EXPECT_EQ(run.Line(5)["tunables"]["winBonusCoin"],
              Json::Value::parse(R"({"value":20.0,"from":"cache"})"));
    EXPECT_EQ(run.Line(5)["levels"], 1) << "the cached level design";
    EXPECT_EQ(run.Line(5)["design"], "cache");
    EXPECT_NE(run.Line(6).value("error", std::string()).find("\"remote\" \"late\" is no failure"),
              std::string::npos);
    EXPECT_NE(run.Line(7).value("error", std::string()).find("\"cache.StartCoin\""), std::string::npos);
}

TEST(SimRunner, TheResultScreenPaysAndLaysOutTheNextLevelOrTheSameOne) {
    TempDir dir;
    // A win claimed: the battle's coins are paid when the screen opens, the bonus on the claim
    // (the advertisement counts as watched), then the next level is laid out.
    SimRun won = RunSim(dir, Script({LaunchThirdLevel(1), R"({"action":"fight"})",
                                     R"({"action":"run","until":"result"})", R"({"action":"dump"})",
                                     R"({"action":"result","press":"claim"})", R"({"action":"dump"})"}));
    ASSERT_EQ(won.exitCode, 0) << won.out;
    const Json::Value& open = won.Line(4);
    ASSERT_TRUE(open["resultScreen"].is_object()) << open.dump();
    EXPECT_TRUE(open["resultScreen"]["win"].get<bool>());
    EXPECT_GT(open["resultScreen"]["coinEarn"].get<float>(), 0);
    EXPECT_EQ(open["coin"].get<float>(), 1000 + open["resultScreen"]["coinEarn"].get<float>());
    EXPECT_TRUE(open["resultScreen"]["claim"].get<bool>());
    EXPECT_FALSE(open["resultScreen"]["noThanks"].get<bool>());
    const Json::Value& claimed = won.Line(5);
    EXPECT_EQ(claimed["phase"], "PREPARE");
    EXPECT_EQ(claimed["coin"].get<float>(), open["coin"].get<float>() + claimed["bonus"].get<float>());
    const Json::Value& next = won.Line(6);
    EXPECT_EQ(next["storedLv"], 3);
    EXPECT_TRUE(next["resultScreen"].is_null());
    EXPECT_EQ(next["allies"].size(), 2u) << "the board the fight began with";

    // A loss (an empty board loses at once) declined: the no-thanks button shows after its
    // delay, and the same level is laid out again.
    SimRun lost =
        RunSim(dir, Script({LaunchThirdLevel(1, R"({"liAOData":[]})"), R"({"action":"fight"})",
                            R"({"action":"run","until":"result"})",
                            R"({"action":"result","press":"nothanks"})", R"({"action":"run","seconds":5.5})",
                            R"({"action":"result","press":"nothanks"})", R"({"action":"dump"})"}));
    EXPECT_EQ(lost.exitCode, 1);
    EXPECT_EQ(lost.Line(3)["result"], "LOSE");
    EXPECT_NE(lost.Line(4).value("error", std::string()).find("no-thanks button is not on screen yet"),
              std::string::npos)
        << lost.Line(4).dump();
    EXPECT_TRUE(lost.Line(6)["ok"].get<bool>()) << lost.Line(6).dump();
    EXPECT_EQ(lost.Line(6)["bonus"], 0.0);
    EXPECT_EQ(lost.Line(7)["storedLv"], 2);
    EXPECT_EQ(lost.Line(7)["phase"], "PREPARE");
}

TEST(SimRunner, ABalanceBelowThePriceBuysForAnAdvertisementOnly) {
    TempDir dir;
    SimRun run =
        RunSim(dir, Script({R"({"action":"launch","levelDesign":)" + kDesign +
                                R"(,"prefs":{"is_first_opened":1,"is_show_rate":1,"lv":2,"coin":100}})",
                            R"({"action":"buy","kind":"DINOSAUR","for":"coins"})",
                            R"({"action":"buy","kind":"DINOSAUR","for":"ad"})", R"({"action":"dump"})"}));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.Line(2).value("error", std::string()).find("the dinosaur coin button is not on screen"),
              std::string::npos)
        << run.Line(2).dump();
    const Json::Value& ad = run.Line(3);
    EXPECT_TRUE(ad["bought"].get<bool>()) << ad.dump();
    EXPECT_GE(ad["slot"].get<int>(), 10);
    EXPECT_EQ(ad["price"], 0.0);
    EXPECT_EQ(ad["coin"], 100.0);
    EXPECT_TRUE(HasUnit(run.Line(4)["allies"], "DINOSAUR", 1, ad["slot"].get<int>()));
}

// The scripts under examples/ are what the README points people to: every line must still run.
TEST(SimRunner, TheExampleScriptsRunToTheirResultScreens) {
    const std::vector<std::pair<std::string, int>> scripts = {
        {"first_level.jsonl", 1}, {"second_level.jsonl", 1}, {"three_levels.jsonl", 3}};
    for (const auto& [name, opens] : scripts) {
        TempDir dir;
        SimRun run = RunSim(dir, ReadExample(name));
        EXPECT_EQ(run.exitCode, 0) << name << "\n" << run.out;
        ASSERT_FALSE(run.lines.empty()) << name;
        EXPECT_EQ(run.lines.back()["resultScreenOpens"], opens) << name;
    }
}

// From a fresh install, three levels won and declined in a row: each dump shows the next level
// laid out with more coins, prices that caught up with them, and the shop the level allows.
TEST(SimRunner, ThreeLevelsFromAFreshInstallEachPayAndRaiseThePrices) {
    TempDir dir;
    SimRun run = RunSim(dir, ReadExample("three_levels.jsonl"));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    std::vector<Json::Value> dumps;
    for (const Json::Value& l : run.lines)
        if (l["action"] == "dump") dumps.push_back(l);
    ASSERT_EQ(dumps.size(), 3u) << run.out;
    float coin = 0, price = 0;
    for (size_t i = 0; i < dumps.size(); ++i) {
        const Json::Value& d = dumps[i];
        EXPECT_EQ(d["storedLv"], i + 1) << d.dump();
        EXPECT_EQ(d["phase"], "PREPARE");
        EXPECT_GT(d["coin"].get<float>(), coin) << d.dump();
        EXPECT_GT(d["dinoPrice"].get<float>(), price) << d.dump();
        EXPECT_TRUE(d["resultScreen"].is_null()) << d.dump();
        EXPECT_TRUE(d["buttons"]["fight"].get<bool>());
        coin = d["coin"].get<float>();
        price = d["dinoPrice"].get<float>();
    }
    // The second level sells dinosaurs only, and the tutorial points at that button; the third
    // opens the rate popup over the HUD, the tutorial done.
    EXPECT_FALSE(dumps[0]["buttons"]["buyCharCoin"].get<bool>());
    EXPECT_TRUE(dumps[0]["buttons"]["buyDinoCoin"].get<bool>());
    EXPECT_EQ(dumps[0]["tutorial"], J(R"({"storedStep":2,"tutorialStep":2,"shown":["blockBG","handStep2"],
        "shopButtons":["buyDinoCoin"]})"));
    EXPECT_EQ(dumps[0]["covered"]["fight"], "the tutorial's dimmed background");
    EXPECT_EQ(dumps[1]["tutorial"]["storedStep"], 3);
    EXPECT_TRUE(dumps[1]["tutorial"]["shown"].empty());
    ASSERT_EQ(dumps[1]["popups"].size(), 1u);
    EXPECT_EQ(dumps[1]["popups"][0]["name"], "rate");
    EXPECT_EQ(dumps[1]["covered"]["fight"], "the rate popup");
    EXPECT_TRUE(dumps[2]["popups"].empty());
    // The presses on the rate popup, over the board, left the merged dinosaur where it stood
    // (the third level merges it up once more, onto the same slot).
    EXPECT_TRUE(HasUnit(dumps[2]["allies"], "DINOSAUR", 3, 7)) << dumps[2]["allies"].dump();
}

// Each named button through the pointer, in one running game: a press that reaches its button
// does what that button does; one the player cannot make says what covers or hides the button.
TEST(SimRunner, PressesReachTheNamedButtonsOrSayWhatThePlayerSees) {
    struct Case {
        std::string line;
        std::string error;  // part of the reason; empty: the line succeeds
        std::string want;   // members of the output line (JSON), checked when it succeeds
    };
    // Played in this order after the launch: a returning player on the third level, with the
    // rate popup opening over the HUD.
    const std::vector<Case> cases = {
        {R"({"action":"press","button":"fight"})", "the fight button is covered by the rate popup; waited ",
         ""},
        {R"({"action":"press","button":"settingsClose"})",
         "the settings popup's close button is not on screen (the settings popup is not open)", ""},
        {R"({"action":"press","button":"claim"})",
         "the claim button is not on screen (the result screen is not open)", ""},
        {R"({"action":"press","button":"star5"})", "", R"({"popups":[{"name":"rate","stars":5}]})"},
        {R"({"action":"press","button":"star2"})", "", R"({"popups":[{"name":"rate","stars":2}]})"},
        // Two stars open no store page; the popup shrinks away.
        {R"({"action":"press","button":"submit"})", "", R"({"popups":[{"name":"rate","stars":2}]})"},
        {R"({"action":"press","button":"rateClose"})",
         "the rate popup's close button is not on screen (the rate popup is not open)", ""},
        {R"({"action":"press","button":"settings"})", "", R"({"popups":[{"name":"settings","sound":true}]})"},
        {R"({"action":"press","button":"sound"})", "", R"({"popups":[{"name":"settings","sound":false}]})"},
        {R"({"action":"press","button":"buyDinoCoin"})",
         "the dinosaur coin button is covered by the settings popup", ""},
        {R"({"action":"press","button":"sound"})", "", R"({"popups":[{"name":"settings","sound":true}]})"},
        {R"({"action":"press","button":"settingsClose"})", "", R"({"phase":"PREPARE"})"},
        {R"({"action":"press","button":"buyDinoCoin"})", "", R"({"bought":true,"popups":[]})"},
        {R"({"action":"press","button":"buyDinoAds"})",
         "the dinosaur advertisement button is not on screen (phase PREPARE, level index 2, balance 800", ""},
        {R"({"action":"press","button":"cards"})", "",
         R"({"phase":"PREPARE","popups":[{"name":"cards","tab":"DINOSAUR"}]})"},
        {R"({"action":"press","button":"cardsClose"})", "", R"({"phase":"PREPARE"})"},
        {R"({"action":"press","button":"noThanks"})",
         "the no-thanks button is not on screen (the result screen is not open)", ""},
        {R"({"action":"press","button":"fight"})", "", R"({"phase":"BATTLE","resultScreenOpen":false})"},
        {R"({"action":"press","button":"buyCharCoin"})",
         "the character coin button is not on screen (phase BATTLE", ""},
        {R"({"action":"press","button":"cards"})", "the card button is not on screen (phase BATTLE)", ""},
        {R"({"action":"press","button":"settings"})", "",
         R"({"phase":"BATTLE","popups":[{"name":"settings"}]})"},
        {R"({"action":"press","button":"settingsClose"})", "", R"({"phase":"BATTLE"})"},
        {R"({"action":"run","until":"result"})", "", R"({"result":"WIN"})"},
        {R"({"action":"press","button":"noThanks"})",
         "the no-thanks button is not on screen yet (it shows 5.0 s after the result screen opens)", ""},
        {R"({"action":"press","button":"settings"})", "the settings button is covered by the result screen",
         ""},
        {R"({"action":"press","button":"claim"})", "", R"({"phase":"END","resultScreenOpen":true})"},
        {R"({"action":"press","button":"claim"})",
         "the claim button is covered by the rewarded video advertisement; the player can press: adClose",
         ""},
        {R"({"action":"ad","close":"reward"})", "", R"({"shown":"rewarded_video","closed":"reward"})"},
        {R"({"action":"press","button":"claim"})",
         "the claim button is not on screen (the bonus is being paid)", ""},
        {R"({"action":"run","seconds":2})", "", R"({"phase":"PREPARE"})"},
        {R"({"action":"dump"})", "", R"({"storedLv":3,"popups":[],"resultScreen":null})"},
        {R"({"action":"press","button":"bogus"})",
         "no button is called \"bogus\" (buttons: fight, buyDinoCoin", ""},
        {R"({"action":"press"})", "missing member \"button\"", ""},
        {R"({"action":"press","button":5})", "\"button\" must be a text", ""},
        {R"({"action":"press","button":"fight","twice":true})", "unknown member \"twice\"", ""},
    };
    std::vector<std::string> lines = {R"({"action":"launch","levelDesign":)" + kDesign +
                                      R"(,"prefs":{"is_first_opened":1,"lv":2,"coin":1000,"AllyData":)"
                                      R"({"liAOData":[{"type":"DINOSAUR","lv":2,"posIndex":5}]}}})"};
    for (const Case& c : cases) lines.push_back(c.line);
    TempDir dir;
    SimRun run = RunSim(dir, Script(lines));
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_EQ(run.lines.size(), lines.size()) << run.out;
    EXPECT_EQ(run.Line(1)["popups"], J(R"([{"name":"rate","stars":0}])"));
    const std::string covered = run.Line(2).value("error", std::string());
    EXPECT_NE(covered.find("; the player can press: star1, star2, star3, star4, star5, submit, rateClose"),
              std::string::npos)
        << covered;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Json::Value& l = run.Line(static_cast<int>(i) + 2);
        if (!cases[i].error.empty()) {
            EXPECT_FALSE(l["ok"].get<bool>()) << cases[i].line << " -> " << l.dump();
            EXPECT_NE(l.value("error", std::string()).find(cases[i].error), std::string::npos)
                << cases[i].line << " -> " << l.dump();
            continue;
        }
        EXPECT_TRUE(l["ok"].get<bool>()) << cases[i].line << " -> " << l.dump();
        EXPECT_TRUE(Holds(l, J(cases[i].want))) << cases[i].line << " -> " << l.dump();
        EXPECT_FALSE(l.contains("opened")) << "no store page for fewer than five stars: " << l.dump();
    }
}

// The popups lie over the board: a press the UI takes must not lift the unit behind it, nor drop
// it on another slot when the finger comes up.
// The card popups through the runner: a card of the collection is pressed where it shows, the
// list is dragged to its end and back, the tabs and close buttons are pressed, and a merge to a
// new level shows its card; what cannot be done says why.
TEST(SimRunner, CardPopupsArePressedAndScrolledAsAPlayerDoes) {
    struct Case {
        std::string line;
        std::string error;
        std::string want;
    };
    const std::vector<Case> cases = {
        {R"({"action":"press","button":"cardsClose"})",
         "the collection's close button is not on screen (the card collection popup is not open)", ""},
        {R"({"action":"press","button":"dinoCard1"})", "(the card collection is not open)", ""},
        {R"({"action":"scroll","by":300})", "there is no list to scroll (the card collection is not open)",
         ""},
        {R"({"action":"press","button":"cards"})", "", ""},
        {R"({"action":"press","button":"dinoCard1"})", "",
         R"({"popups":[{"name":"cards","tab":"DINOSAUR","scroll":0.0,"scrolling":true}]})"},
        {R"({"action":"press","button":"charCard1"})", "the collection shows the dinosaur tab", ""},
        {R"({"action":"press","button":"dinoCard10"})", "is scrolled out of the list's view (scroll first)",
         ""},
        {R"({"action":"press","button":"fight"})", "the fight button is covered by the card collection", ""},
        {R"({"action":"scroll","by":3000,"moves":5})", "", R"({"tab":"DINOSAUR","from":0.0})"},
        {R"({"action":"press","button":"dinoCard10"})", "", ""},
        {R"({"action":"scroll","by":-3000,"moves":5})", "", R"({"to":0.0})"},
        {R"({"action":"press","button":"cardsCharTab"})", "", R"({"popups":[{"tab":"CHARACTER"}]})"},
        {R"({"action":"press","button":"charCard1"})", "", ""},
        {R"({"action":"press","button":"cardsClose"})", "", ""},
        {R"({"action":"run","seconds":0.5})", "", ""},
        {R"({"action":"drag","from":5,"to":6})", "", R"({"outcome":"merged"})"},
        {R"({"action":"run","seconds":0.8})", "", ""},
        {R"({"action":"dump"})", "",
         R"({"popups":[{"name":"newCard","title":"NEW DINOSAUR","cardName":"Raptor","hp":"250","atk":"25",
             "dimmed":true}],"covered":{"fight":"the new-card popup"}})"},
        {R"({"action":"press","button":"newCardClose"})", "",
         R"({"popups":[{"name":"newCard","dimmed":false}]})"},
        {R"({"action":"run","seconds":0.5})", "", ""},
        {R"({"action":"dump"})", "", R"({"popups":[],"covered":{}})"},
        {R"({"action":"press","button":"dinoCard11"})", "no button is called \"dinoCard11\"", ""},
    };
    std::vector<std::string> lines = {LaunchThirdLevel(2), R"({"action":"press","button":"star5"})",
                                      R"({"action":"press","button":"rateClose"})"};
    for (const Case& c : cases) lines.push_back(c.line);
    TempDir dir;
    SimRun run = RunSim(dir, Script(lines));
    ASSERT_EQ(run.lines.size(), lines.size()) << run.out;
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Json::Value& l = run.Line(static_cast<int>(i) + 4);
        SCOPED_TRACE(c.line + "\n -> " + l.dump());
        if (!c.error.empty()) {
            EXPECT_FALSE(l["ok"].get<bool>());
            EXPECT_NE(l.value("error", std::string()).find(c.error), std::string::npos);
            continue;
        }
        ASSERT_TRUE(l["ok"].get<bool>());
        if (!c.want.empty()) {
            EXPECT_TRUE(Holds(l, J(c.want)));
        }
    }
    const Json::Value& cells = run.Line(8)["popups"][0]["cells"];
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_TRUE(Holds(cells[0], J(R"({"kind":"DINOSAUR","lv":1,"name":"Hatchling","unlocked":true,"hp":"120",
                                      "atk":"12","inView":1.0})")));
    EXPECT_TRUE(Holds(cells[6], J(R"({"name":"Blazeclaw","unlocked":false,"hp":"10K"})")));
    // Dragged to its far end, the list stops there; the tap on the last card moved nothing.
    const Json::Value& down = run.Line(12);
    EXPECT_GT(down["travel"].get<float>(), 300);
    EXPECT_EQ(down["to"], down["travel"]);
    EXPECT_NE(std::find(down["inView"].begin(), down["inView"].end(), "dinoCard10"), down["inView"].end());
    EXPECT_EQ(run.Line(13)["popups"][0]["scroll"], down["travel"]);
    // The finger's points, for a browser script to drag the same list: from the list's middle
    // (the popup is centred on the screen), straight up by the distance asked for.
    ASSERT_TRUE(down.contains("pressAt") && down.contains("releaseAt")) << down.dump();
    EXPECT_EQ(down["pressAt"][0], 540.0f);
    EXPECT_GT(down["pressAt"][1].get<float>(), 400.0f);
    EXPECT_LT(down["pressAt"][1].get<float>(), 1800.0f);
    EXPECT_EQ(down["releaseAt"][0], 540.0f);
    EXPECT_EQ(down["releaseAt"][1].get<float>() - down["pressAt"][1].get<float>(), 3000.0f);
}

TEST(SimRunner, PressesOnPopupsLeaveTheBoardBehindThemAlone) {
    // The middle row holds units, the rows either side are free to drop them on.
    std::string board;
    for (int slot = 5; slot < 10; ++slot)
        board += std::string(board.empty() ? "" : ",") + R"({"type":")" +
                 (slot % 2 ? "DINOSAUR" : "CHARACTER") + R"(","lv":)" + std::to_string(1 + slot % 4) +
                 R"(,"posIndex":)" + std::to_string(slot) + "}";
    std::vector<std::string> lines = {
        R"({"action":"launch","prefs":{"is_first_opened":1,"lv":2,"coin":0,"AllyData":{"liAOData":[)" +
            board + "]}}}",
        R"({"action":"dump"})"};
    for (const char* button : {"star1", "star2", "star3", "star4", "star5", "star1", "submit", "settings",
                               "sound", "sound", "settingsClose"})
        lines.push_back(R"({"action":"press","button":")" + std::string(button) + R"("})");
    lines.push_back(R"({"action":"dump"})");
    TempDir dir;
    SimRun run = RunSim(dir, Script(lines));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const Json::Value& before = run.Line(2);
    const Json::Value& after = run.Line(static_cast<int>(lines.size()));
    EXPECT_EQ(before["allies"].size(), 5u);
    EXPECT_EQ(after["allies"], before["allies"]);
    EXPECT_EQ(after["savedBoard"], before["savedBoard"]);
}

// Five stars and submit open the game's store page once; nothing opens headless, the line says it.
TEST(SimRunner, FiveStarsSubmittedNameTheStorePage) {
    TempDir dir;
    SimRun run = RunSim(
        dir, Script({R"({"action":"launch","prefs":{"is_first_opened":1,"lv":2}})",
                     R"({"action":"press","button":"star5"})", R"({"action":"press","button":"submit"})"}));
    ASSERT_EQ(run.exitCode, 0) << run.out;
    ASSERT_EQ(run.Line(3)["opened"].size(), 1u) << run.out;
    const std::string url = run.Line(3)["opened"][0].get<std::string>();
    EXPECT_EQ(url.rfind("https://", 0), 0u) << url;
    EXPECT_NE(url.find("/store/apps/details?id="), std::string::npos) << url;
    EXPECT_FALSE(run.Line(2).contains("opened"));
}

// The dump as the player would read the screen: which buttons show, the HUD's words and the
// progress row, the result screen's titles and amounts after a win and after a loss.
TEST(SimRunner, TheDumpShowsTheHudTextsAndTheResultScreen) {
    // The three levels carry a battle icon, a boss icon and none.
    const std::string design =
        R"({"liLvData":[)"
        R"({"lv":1,"lvInfo":1,"liAOData":[],"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7}]},)"
        R"({"lv":2,"lvInfo":2,"liAOData":[],"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7}]},)"
        R"({"lv":3,"lvInfo":0,"liAOData":[],"liEOData":[{"type":"CHARACTER","lv":1,"posIndex":7}]}]})";
    auto launch = [&design](int lv, const std::string& board) {
        return R"({"action":"launch","levelDesign":)" + design + R"(,"prefs":{"is_first_opened":1,"lv":)" +
               std::to_string(lv) + R"(,"coin":1000,"AllyData":{"liAOData":[)" + board + "]}}}";
    };
    const std::string dino = R"({"type":"DINOSAUR","lv":3,"posIndex":2})";
    TempDir dir;
    SimRun run =
        RunSim(dir, Script({launch(1, dino), R"({"action":"dump"})", R"({"action":"press","button":"fight"})",
                            R"({"action":"run","until":"result"})", R"({"action":"run","seconds":1})",
                            R"({"action":"dump"})", launch(1, ""), R"({"action":"press","button":"fight"})",
                            R"({"action":"run","until":"result"})", R"({"action":"run","seconds":6})",
                            R"({"action":"dump"})", launch(13, dino), R"({"action":"dump"})"}));
    ASSERT_EQ(run.exitCode, 0) << run.out;

    // The second level in preparation: it sells dinosaurs only, and 1000 coins cover the price.
    const Json::Value& prepare = run.Line(2);
    EXPECT_TRUE(Holds(prepare, J(R"({"buttons":{"fight":true,"buyDinoCoin":true,"buyDinoAds":false,
        "buyCharCoin":false,"buyCharAds":false,"cards":true,"settings":true,"claim":false,"noThanks":false,
        "sound":false,"settingsClose":false,"star1":false,"submit":false,"rateClose":false},
        "covered":{},"popups":[],"resultScreen":null,"caption":"LEVEL 2","coinText":"1000"})")));
    EXPECT_EQ(prepare["buttons"].size(), 24u);
    EXPECT_EQ(prepare["dinoPriceText"], Util::ConvertNumber(prepare["dinoPrice"].get<float>()));
    EXPECT_EQ(prepare["charPriceText"], Util::ConvertNumber(prepare["charPrice"].get<float>()));
    ASSERT_EQ(prepare["progress"].size(), 10u);
    EXPECT_EQ(prepare["progress"][0], J(R"({"reached":true,"icon":"battle"})"));
    EXPECT_EQ(prepare["progress"][1], J(R"({"reached":true,"icon":"boss"})"));
    for (size_t i = 2; i < 10; ++i)
        EXPECT_EQ(prepare["progress"][i], J(R"({"reached":false,"icon":null})")) << i;

    // A win a second after the result screen opened: only the claim shows, over the whole HUD.
    const Json::Value& won = run.Line(6);
    ASSERT_TRUE(won["resultScreen"].is_object()) << won.dump();
    const Json::Value& r = won["resultScreen"];
    EXPECT_EQ(r["titles"], J(R"(["VICTORY!"])"));
    EXPECT_EQ(r["textCoinEarn"], Util::ConvertNumber(r["coinEarn"].get<float>()));
    EXPECT_EQ(r["textCoinClaim"], Util::ConvertNumber(r["coinBonus"].get<float>()));
    EXPECT_GT(r["coinBonus"].get<float>(), 0) << "the arrow has been over a segment";
    EXPECT_EQ(r["textLvComplete"], "Level Completed Bonus x10");
    EXPECT_TRUE(r["lvCompleteShown"].get<bool>());
    EXPECT_TRUE(Holds(won, J(R"({"buttons":{"claim":true,"noThanks":false,"fight":false,
        "settings":true},"covered":{"settings":"the result screen"}})")))
        << won.dump();

    // A loss (an empty board) six seconds on: the defeat title, no "Level Completed" line (its
    // text set all the same), and the no-thanks button beside the claim.
    const Json::Value& lost = run.Line(11);
    ASSERT_TRUE(lost["resultScreen"].is_object()) << lost.dump();
    EXPECT_EQ(lost["resultScreen"]["titles"], J(R"(["DEFEAT"])"));
    EXPECT_FALSE(lost["resultScreen"]["lvCompleteShown"].get<bool>());
    EXPECT_EQ(lost["resultScreen"]["textLvComplete"], "Level Completed Bonus x10");
    EXPECT_TRUE(Holds(lost, J(R"({"buttons":{"claim":true,"noThanks":true}})"))) << lost.dump();

    // Stored level 13 of a three-level design: the row shows levels 10 to 19, none designed.
    const Json::Value& beyond = run.Line(13);
    ASSERT_EQ(beyond["progress"].size(), 10u);
    for (const Json::Value& marker : beyond["progress"])
        EXPECT_EQ(marker, J(R"({"reached":false,"icon":null})")) << beyond["progress"].dump();
    EXPECT_EQ(beyond["storedLv"], 13);
}

}  // namespace
