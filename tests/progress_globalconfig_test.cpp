// The progress store: first-frame steps, balance and prices, the saved board, sound, reminders.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/NotificationScheduler.h"
#include "engine/Prefs.h"
#include "engine_test_util.h"
#include "log_capture.h"
#include "platform/storage/PrefsStorage.h"
#include "prefs_test_util.h"
#include "progress/GameDefine.h"
#include "progress/GlobalConfig.h"
#include "progress/Util.h"
#include "records/RemoteConfig.h"

namespace {

// Drives the progress store through simulated launches with a wall clock the test controls, and
// checks what ends up in the key-value store, the log and the reminder list. A launch is made by
// resetting the engine, creating the component and running one frame; preferences live outside the
// engine, so they carry over between launches. Tests of the getters and setters run no frame, so
// the first-frame steps cannot change the values they plant. Tables then cover flooring, caps, the
// repair of impossible values and the recovery of a damaged saved board.
constexpr double kFirstLaunch = 1.75e9;
constexpr int64_t kDay = 24 * 60 * 60;

// Reads the time through a lambda that holds this fixture, so TearDown must take the clock away
// before the fixture goes. It clears the static board source for the same reason: tests install
// lambdas that refer to their own local variables.
class GlobalConfigTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetWallClock([this] { return now; });
    }
    void TearDown() override {
        GlobalConfig::allyBoardSource = nullptr;
        Application::SetWallClock({});
        EngineTest::TearDown();
    }
    // The game scene's progress store; its first frame runs on the next Tick.
    GlobalConfig* CreateStore() { return GameObject::Create("GlobalConfig")->AddComponent<GlobalConfig>(); }
    // The switches are set between BeginBuild and EndBuild, so the component has its final values
    // when the build ends. Remote sync is turned off, which leaves the tests with exactly the
    // tunables they set; with the default arguments both clamps are off.
    RemoteConfig* CreateHolder(int clampCoin = 0, int clampDinoPrice = 0) {
        Engine::BeginBuild();
        auto* rc = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
        rc->enableRemoteSync = false;
        rc->ClampCoin = clampCoin;
        rc->ClampDinoPrice = clampDinoPrice;
        Engine::EndBuild();
        return rc;
    }
    double now = kFirstLaunch;
};

// What one launch leaves visible to the player, gathered so that two launches can be compared. The
// pending reminders are kept whole, so a changed time or text shows as well as a changed count.
struct Snapshot {
    float coin;
    int lv;
    int dinoUnlock0;
    int charUnlock0;
    bool sound;
    std::vector<ScheduledNotification> pending;
};

Snapshot Take(GlobalConfig* gc) {
    return {gc->GetCoin(),
            gc->GetLv(),
            PlayerPrefs::GetInt("DinoUnlock0"),
            PlayerPrefs::GetInt("CharUnlock0"),
            gc->isTurnOnSound,
            NotificationScheduler::Pending()};
}

// Two launches on one durable store, each a fresh world that quits at its end.
TEST_F(GlobalConfigTest, FirstLaunchGrantsAndSchedulesAndASecondLaunchChangesNothing) {
    TempDir dir;
    auto previous = PlayerPrefs::SetStore(OpenPrefsStore(dir.path));
    CreateHolder();
    // The holder runs alone for ten frames and the progress store arrives later, in the way a game
    // scene follows a loading one. The single frame afterwards is the one that grants the coins
    // and schedules the reminders.
    Frames(10);
    GlobalConfig* gc = CreateStore();
    Frames(1);
    Snapshot first = Take(gc);
    EXPECT_EQ(first.coin, 500.0f);
    EXPECT_EQ(first.lv, 0);
    EXPECT_EQ(first.dinoUnlock0, 1);
    EXPECT_EQ(first.charUnlock0, 1);
    EXPECT_TRUE(first.sound);
    ASSERT_EQ(first.pending.size(), 4u);
    const int64_t days[] = {1, 3, 6, 9};
    for (size_t i = 0; i < 4; ++i) {
        const ScheduledNotification& n = first.pending[i];
        // Due times count from the launch: with the clock at 1750000000, the first is one day
        // later at 1750086400 and the last nine days later at 1750777600.
        EXPECT_EQ(n.fireTime, static_cast<int64_t>(kFirstLaunch) + days[i] * kDay);
        EXPECT_EQ(n.title, "Rumblox!");
        EXPECT_EQ(n.text, "Come get your free coins");
        EXPECT_EQ(n.smallIcon, "icon_1");
        EXPECT_EQ(n.largeIcon, "icon_0");
        EXPECT_EQ(n.customData, "");
    }
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::is_first_opened), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::is_set_up_notification), 1);
    Engine::SendApplicationQuit();
    // Drops the returned store, which closes the database before the second launch opens the same
    // folder. What the second launch sees has therefore been through the file.
    PlayerPrefs::SetStore(nullptr);

    Engine::Reset();
    // One hour on is before the first reminder is due, so none may be delivered. A second
    // scheduling would shift every time by 3600 seconds and fail the comparison of the lists.
    now = kFirstLaunch + 3600;
    PlayerPrefs::SetStore(OpenPrefsStore(dir.path));
    CreateHolder();
    Frames(10);
    gc = CreateStore();
    Frames(1);
    Snapshot second = Take(gc);
    EXPECT_EQ(second.coin, first.coin);
    EXPECT_EQ(second.lv, first.lv);
    EXPECT_EQ(second.dinoUnlock0, 1);
    EXPECT_EQ(second.charUnlock0, 1);
    EXPECT_TRUE(second.sound);
    EXPECT_EQ(second.pending, first.pending) << "neither cancelled nor scheduled again";
    // The durable store is released here, before the temporary folder is removed at the end of the
    // test.
    PlayerPrefs::SetStore(std::move(previous));
}

TEST_F(GlobalConfigTest, DueRemindersAreDeliveredAtALaterStart) {
    ScopedMemoryPrefs prefs;
    CreateStore();
    Frames(1);
    // Clears the world but not the preferences, so the reminders scheduled by the first start are
    // still known to the second.
    Engine::Reset();
    now = kFirstLaunch + 4 * kDay;  // past the first two reminders
    LogCapture log;
    CreateStore();
    Frames(1);
    EXPECT_EQ(log.Count("Notification: Rumblox! - Come get your free coins"), 2);
    // Four days on, the reminders for days 1 and 3 are delivered, and those for days 6 and 9 stay
    // pending and are not scheduled anew.
    EXPECT_EQ(NotificationScheduler::Pending().size(), 2u);
}

TEST_F(GlobalConfigTest, AnInterruptedSetUpStartsAgainFromNothing) {
    ScopedMemoryPrefs prefs;
    // An earlier launch ended after two of its requests, before the flag was written.
    NotificationScheduler::Schedule("Rumblox!", "Come get your free coins", kDay, "icon_1", "icon_0", "");
    NotificationScheduler::Schedule("Rumblox!", "Come get your free coins", 3 * kDay, "icon_1", "icon_0", "");
    GlobalConfig* gc = CreateStore();
    Frames(1);
    // Four and not six: the two leftovers are cancelled before the full set is requested. Adding
    // to them would remind the player twice on days 1 and 3.
    EXPECT_EQ(NotificationScheduler::Pending().size(), 4u);
    gc->SetUpNotification();
    EXPECT_EQ(NotificationScheduler::Pending().size(), 4u);
}

TEST_F(GlobalConfigTest, TheStartingCoinsFollowTheTunable) {
    ScopedMemoryPrefs prefs;
    RemoteConfig* rc = CreateHolder();
    // Set before the first frame, because the starting balance is granted there; a later change
    // would come too late for this player.
    rc->StartCoin = 45;
    GlobalConfig* gc = CreateStore();
    Frames(1);
    EXPECT_EQ(gc->GetCoin(), 45.0f);
}

TEST_F(GlobalConfigTest, BalanceChangesAreFlooredNeverNegativeAndClampedOnlyWhenAsked) {
    ScopedMemoryPrefs prefs;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The sum is floored, and not the change: 10 + 0.7 stays 10 and 10 + 2.5 becomes 12. A result
    // below zero becomes 0, so 150 - 200 gives 0, as does 0 - 0.5, which floors to -1. With the
    // clamp on, 9e16 + 5e16 stops at 1e17.
    struct Case {
        int clampCoin;
        float balance;
        float change;
        float stored;
    } cases[] = {
        {0, 150, -200, 0},
        {0, 10, 0.7f, 10},
        {0, 10, 2.5f, 12},
        {0, 0, -0.5f, 0},
        {0, 500, -160, 340},
        {1, 9e16f, 5e16f, 1e17f},
        {0, 9e16f, 5e16f, 9e16f + 5e16f},
        {2, 9e16f, 5e16f, 9e16f + 5e16f},  // a switch acts only when exactly 1
        // An overflow to infinity is stored, then read back as the cap (see the repair test).
        {0, 3e38f, 3e38f, 1e17f},
        {1, 3e38f, 3e38f, 1e17f},
        // A change that is no number is dropped: it would wipe the balance.
        {0, 10, nan, 10},
        {1, 10, nan, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "clamp " << c.clampCoin << ", " << c.balance << " + " << c.change);
        Engine::Reset();
        CreateHolder(c.clampCoin);
        GlobalConfig* gc = CreateStore();
        // Planted after the component exists and with no frame run, so the starting grant cannot
        // replace it. The write also overrides what the previous case left in the shared store.
        PlayerPrefs::SetFloat("coin", c.balance);
        gc->UpdateCoin(c.change);
        EXPECT_EQ(gc->GetCoin(), c.stored);
    }
    EXPECT_EQ(9e16f + 5e16f, 1.4e17f) << "to float precision";
}

TEST_F(GlobalConfigTest, PricesAreFlooredAndCappedOnlyWithClampCoin) {
    ScopedMemoryPrefs prefs;
    // Both prices follow the same rules. ClampCoin alone caps at 1e17, and adding ClampDinoPrice
    // lowers the cap to 2.5e16, but ClampDinoPrice without ClampCoin has no effect. The coin clamp
    // also stops a negative price at 0, where the unclamped path stores it and leaves the repair
    // to the getter.
    struct Case {
        int clampCoin;
        int clampDinoPrice;
        float value;
        float stored;
    } cases[] = {
        {0, 0, 123.9f, 123},  {0, 0, 176, 176},       {0, 0, 3e17f, 3e17f},
        {1, 0, 3e17f, 1e17f}, {1, 1, 3e16f, 2.5e16f}, {1, 1, 2e16f, 2e16f},
        {0, 1, 3e16f, 3e16f}, {1, 0, -5.5f, 0},       {0, 0, -5.5f, 160},  // -6 stored, repaired when read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.clampCoin << "/" << c.clampDinoPrice << " " << c.value);
        Engine::Reset();
        CreateHolder(c.clampCoin, c.clampDinoPrice);
        GlobalConfig* gc = CreateStore();
        gc->SetDinoPrice(c.value);
        gc->SetCharPrice(c.value);
        EXPECT_EQ(gc->GetDinoPrice(), c.stored);
        EXPECT_EQ(gc->GetCharPrice(), c.stored);
    }
    // An absent price is the ordinary state of a new player and reads as 160, the same value a
    // negative stored price is repaired to.
    PlayerPrefs::DeleteKey("dinoPrice");
    PlayerPrefs::DeleteKey("charPrice");
    GlobalConfig* gc = CreateStore();
    EXPECT_EQ(gc->GetDinoPrice(), 160.0f);
    EXPECT_EQ(gc->GetCharPrice(), 160.0f);
}

// Values no game writes (a tampered or damaged store) are repaired where they are read, once,
// with one log line, and the repair is written back.
TEST_F(GlobalConfigTest, ImpossibleStoredValuesAreRepairedOnceWhereRead) {
    ScopedMemoryPrefs prefs;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Holds what is planted and what the getter must give. A negative or NaN balance becomes 0,
    // whereas such a price becomes 160; positive infinity becomes 1e17 for both. Large but finite
    // values pass, so a coin of 3e38 and a price of 0 are left alone.
    struct Case {
        const char* key;
        PrefValue stored;
        PrefValue read;
        const char* line;  // "" when the value is fine and nothing is logged
    } cases[] = {
        {"lv", int32_t{2147483647}, int32_t{1000000},
         "stored level 2147483647 outside 0..1000000; repaired to 1000000"},
        {"lv", int32_t{-3}, int32_t{0}, "stored level -3 outside"},
        {"lv", int32_t{1000000}, int32_t{1000000}, ""},
        {"coin", nan, 0.0f, "stored balance nan repaired to 0"},
        {"coin", -inf, 0.0f, "stored balance -inf repaired to 0"},
        {"coin", inf, 1e17f, "stored balance inf repaired to 9.99999984e+16"},
        {"coin", -250.0f, 0.0f, "stored balance -250 repaired to 0"},
        {"coin", 3e38f, 3e38f, ""},
        {"dinoPrice", -176.0f, 160.0f, "stored price \"dinoPrice\" -176 repaired to 160"},
        {"charPrice", nan, 160.0f, "stored price \"charPrice\" nan repaired to 160"},
        {"charPrice", inf, 1e17f, "stored price \"charPrice\" inf repaired"},
        {"dinoPrice", 0.0f, 0.0f, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Engine::Reset();
        PlayerPrefs::Store().Write(c.key, c.stored);
        GlobalConfig* gc = CreateStore();
        // Capturing starts after the component is created and no frame runs, so each line comes
        // from a getter.
        LogCapture log;
        auto read = [&]() -> PrefValue {
            if (std::string(c.key) == "lv") return gc->GetLv();
            if (std::string(c.key) == "coin") return gc->GetCoin();
            return std::string(c.key) == "dinoPrice" ? gc->GetDinoPrice() : gc->GetCharPrice();
        };
        // Read twice on purpose: the first call repairs and logs, and the second must find the
        // repaired value and stay silent. The direct read from the store then shows that the
        // repair is not just applied to the returned value.
        EXPECT_EQ(read(), c.read);
        EXPECT_EQ(read(), c.read);
        EXPECT_EQ(*PlayerPrefs::Store().Read(c.key), c.read) << "the repair is written back";
        if (*c.line) {
            // The count covers both reads. The balance line prints 9.99999984e+16 for 1e17 because
            // that is the nearest float.
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_NE(log.lines[0].find(c.line), std::string::npos) << log.lines[0];
        } else {
            EXPECT_TRUE(log.lines.empty());
        }
    }
    // The level can grow no further than the bound: GetLv() + 1 never overflows.
    PlayerPrefs::SetInt("lv", GlobalConfig::kMaxStoredLv);
    GlobalConfig* gc = CreateStore();
    gc->IncreaseLv();
    EXPECT_EQ(PlayerPrefs::GetInt("lv"), GlobalConfig::kMaxStoredLv);
}

TEST_F(GlobalConfigTest, LevelAndSound) {
    ScopedMemoryPrefs prefs;
    GlobalConfig* gc = CreateStore();
    Frames(1);
    EXPECT_EQ(gc->GetLv(), 0);
    gc->IncreaseLv();
    gc->IncreaseLv();
    EXPECT_EQ(gc->GetLv(), 2);
    EXPECT_EQ(PlayerPrefs::GetInt("lv"), 2);

    gc->TurnOffSound();
    EXPECT_FALSE(gc->isTurnOnSound);
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::is_turn_on_sound), 0);
    gc->TurnOnSound();
    EXPECT_TRUE(gc->isTurnOnSound);
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::is_turn_on_sound), 1);

    // Both values must read as off: 1 means on, and a stray 2 does not count as on. The value is
    // written before the component is created because the flag is taken over by the time its first
    // frame has run.
    for (int stored : {0, 2}) {
        Engine::Reset();
        PlayerPrefs::SetInt(GameDefine::is_turn_on_sound, stored);
        gc = CreateStore();
        Frames(1);
        EXPECT_FALSE(gc->isTurnOnSound) << "stored " << stored;
    }
    PlayerPrefs::SetInt("DinoUnlock0", 0);
    gc->SetUnlockDefaultCharacter();
    EXPECT_EQ(PlayerPrefs::GetInt("DinoUnlock0"), 1);
}

TEST_F(GlobalConfigTest, TheSavedBoardIsTheBattleBoardInSlotOrder) {
    ScopedMemoryPrefs prefs;
    GlobalConfig* gc = CreateStore();
    // The battle's slot list, as its board source hands it over: slot i holds unit i or none.
    std::vector<std::optional<BObjDetail>> slots(15);
    slots[5] = BObjDetail{100, 10, ObjType::ALLY, CharacterType::DINOSAUR, 5, 2};
    slots[12] = BObjDetail{80, 12, ObjType::ALLY, CharacterType::CHARACTER, 12, 1};
    // Captures the slots by reference, so each save sees the list as it is at that moment. The
    // slot number is taken from the position in the list, and walking it upwards fixes the order
    // of the saved records.
    GlobalConfig::allyBoardSource = [&] {
        AllyData board;
        for (size_t i = 0; i < slots.size(); ++i)
            if (slots[i])
                board.liAOData.push_back(GlobalConfig::SavedUnit(*slots[i], static_cast<int32_t>(i)));
        return board;
    };
    gc->SaveAllyData();
    EXPECT_EQ(
        PlayerPrefs::GetString(GameDefine::ally_data),
        R"({"liAOData":[{"type":"DINOSAUR","lv":2,"posIndex":5},{"type":"CHARACTER","lv":1,"posIndex":12}]})");
    std::optional<AllyData> back = gc->LoadAllyData();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->liAOData, (std::vector<BObjData>{{"DINOSAUR", 2, 5}, {"CHARACTER", 1, 12}}));

    // Bought last but saved first, since the order is that of the slots and not of the purchases.
    slots[0] = BObjDetail{80, 12, ObjType::ALLY, CharacterType::CHARACTER, 0, 1};  // a purchase onto slot 0
    gc->SaveAllyData();
    EXPECT_EQ(PlayerPrefs::GetString(GameDefine::ally_data)
                  .rfind(R"({"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":0},)", 0),
              0u);

    for (auto& s : slots) s.reset();
    gc->SaveAllyData();
    EXPECT_EQ(PlayerPrefs::GetString(GameDefine::ally_data), R"({"liAOData":[]})");
    // An engaged optional with no units: the player emptied the board. This must stay distinct
    // from the null result, which means that nothing usable was saved.
    back = gc->LoadAllyData();
    ASSERT_TRUE(back) << "an empty board is a board";
    EXPECT_TRUE(back->liAOData.empty());
}

TEST_F(GlobalConfigTest, NothingSavedGivesNoBoardAndNoBoardSourceWritesNothing) {
    ScopedMemoryPrefs prefs;
    GlobalConfig* gc = CreateStore();
    EXPECT_FALSE(gc->LoadAllyData());
    PlayerPrefs::SetString(GameDefine::ally_data,
                           R"({"liAOData":[{"type":"DINOSAUR","lv":1,"posIndex":3}]})");
    LogCapture log;
    // Without a source there is nothing to write, and the earlier board must survive untouched.
    // Saving an empty board in its place would lose the player's units.
    gc->SaveAllyData();
    EXPECT_EQ(log.Count("no board to save yet"), 1);
    EXPECT_EQ(PlayerPrefs::GetString(GameDefine::ally_data),
              R"({"liAOData":[{"type":"DINOSAUR","lv":1,"posIndex":3}]})");
}

// A bad record costs that record only: the others come back, and each left-out record is
// named in one log line. A text that is not a board at all is kept under the backup key.
TEST_F(GlobalConfigTest, ABadSavedBoardRecordIsSkippedAloneAndTheRestComesBack) {
    ScopedMemoryPrefs prefs;
    const std::string dino5 = R"({"type":"DINOSAUR","lv":2,"posIndex":5})";
    const std::string char7 = R"({"type":"CHARACTER","lv":3,"posIndex":7})";
    // Pairs a saved text with the units that come back and the log fragments expected. Skipping a
    // bad record needs no backup, but a text that fails to parse as a whole gets one, even when
    // units are recovered. The damaged byte is at column 93: 13 characters of opening, 39 of the
    // first record, a comma and 39 of the second stand before it. The blank text is 70 * 1024 =
    // 71680 bytes, above the cap of 65536.
    struct Case {
        std::string text;
        std::vector<BObjData> back;      // the board that comes back
        std::vector<std::string> lines;  // one fragment per log line, in order
        bool backedUp;
    } cases[] = {
        {R"({"liAOData":[)" + dino5 + R"(,{"type":"DINOSAUR","lv":11,"posIndex":6},)" + char7 + "]}",
         {{"DINOSAUR", 2, 5}, {"CHARACTER", 3, 7}},
         {R"(record liAOData[1] {"type":"DINOSAUR","lv":11,"posIndex":6}: lv: level 11 outside 1..10; skipped)"},
         false},
        {R"({"liAOData":[)" + dino5 + R"(,{"type":"CHARACTER","lv":1,"posIndex":5},)" + char7 + "]}",
         {{"DINOSAUR", 2, 5}, {"CHARACTER", 3, 7}},
         {"liAOData[1] {\"type\":\"CHARACTER\",\"lv\":1,\"posIndex\":5}: slot 5 already holds a unit"},
         false},
        {R"({"liAOData":[{"type":"DINOSAUR","lv":"2","posIndex":5},)" + char7 +
             R"(,{"lv":1,"posIndex":-1}]})",
         {{"CHARACTER", 3, 7}},
         {"liAOData[0] {\"type\":\"DINOSAUR\",\"lv\":\"2\",\"posIndex\":5}: lv: expected an integer, found a "
          "text",
          "liAOData[2] {\"lv\":1,\"posIndex\":-1}: posIndex: slot -1 outside 0..14"},
         false},
        // One damaged byte: the text no longer parses, but only its record is lost.
        {R"({"liAOData":[)" + dino5 + R"(,{"type":"CHARACTER","lv":1,"posIndex":8)" + "\x01" + "}," + char7 +
             "]}",
         {{"DINOSAUR", 2, 5}, {"CHARACTER", 3, 7}},
         {"unreadable (parse error at line 1, column 93",
          "kept under \"AllyData_backup\", units recovered: 2",
          "liAOData[1] {\"type\":\"CHARACTER\",\"lv\":1,\"posIndex\":8\\x01}: parse error"},
         true},
        {R"({"liAOData":[)" + dino5 + ",{",
         {{"DINOSAUR", 2, 5}},
         {"units recovered: 1", "liAOData[1] {: unterminated record"},
         true},
        {"[]", {}, {"unreadable (expected an object, found an array)"}, true},
        {R"({"liAOData":5})", {}, {"liAOData: expected an array, found an integer"}, true},
        {std::string(70 * 1024, ' '), {}, {"71680 bytes, over the cap of 65536"}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 120));
        Engine::Reset();
        // Removes the previous case's backup, so the check at the end sees what this text caused.
        PlayerPrefs::DeleteKey(GameDefine::ally_data_backup);
        PlayerPrefs::SetString(GameDefine::ally_data, c.text);
        GlobalConfig* gc = CreateStore();
        LogCapture log;
        std::optional<AllyData> back = gc->LoadAllyData();
        // The second load must give the same board, and the line count below spans both loads, so
        // it may not repeat any log line.
        std::optional<AllyData> again = gc->LoadAllyData();  // the next level asks again
        // A text that parses as a board gives a board even after records are skipped. An
        // unreadable one gives a board only if at least one unit was recovered from it; "[]" gives
        // none.
        EXPECT_EQ(back.has_value(), !c.back.empty() || !c.backedUp);
        EXPECT_EQ(back ? back->liAOData : std::vector<BObjData>{}, c.back);
        EXPECT_EQ(again ? again->liAOData : std::vector<BObjData>{}, c.back);
        // Fragments of one line follow each other; a record's line starts with "record".
        std::string all;
        for (const auto& line : log.lines) all += line + "\n";
        size_t at = 0;
        for (const auto& fragment : c.lines) {
            // The search goes on from the last hit, so fragments must appear in the listed order
            // and may share a line.
            at = all.find(fragment, at);
            ASSERT_NE(at, std::string::npos) << fragment << " in\n" << all;
        }
        size_t unreadable = c.backedUp ? 1 : 0, records = 0;
        // Fragments with "liAOData[" name a record and have a line each; the others belong to the
        // single line about the whole text. For the damaged byte that makes three fragments but
        // two lines.
        for (const auto& fragment : c.lines) records += fragment.find("liAOData[") != std::string::npos;
        EXPECT_EQ(log.lines.size(), unreadable + records) << "once per bad text, one line per bad record\n"
                                                          << all;
        EXPECT_EQ(PlayerPrefs::GetString(GameDefine::ally_data), c.text) << "reading never rewrites it";
        EXPECT_EQ(PlayerPrefs::GetString(GameDefine::ally_data_backup, "<none>"),
                  c.backedUp ? c.text : "<none>");
    }
}

TEST_F(GlobalConfigTest, AnUnreadableSavedBoardIsKeptBeforeTheFirstSaveReplacesIt) {
    // The first level brings its own line-up and never loads the saved board: its first save
    // would replace a bad one unseen.
    ScopedMemoryPrefs prefs;
    const std::string bad = "{\"liAOData\":[{\"type\":\"DINOSAUR\",\"lv\":7,\"pos";
    PlayerPrefs::SetString(GameDefine::ally_data, bad);
    GlobalConfig* gc = CreateStore();
    // The new line-up puts one unit in slot 11 and has nothing in common with the old text, so
    // what is in the backup can only be the old text.
    GlobalConfig::allyBoardSource = [] { return AllyData{{{"CHARACTER", 1, 11}}}; };
    std::vector<std::string> seen;
    {
        LogCapture log;
        // The save has to look at the old text before it replaces it: the backup is taken first,
        // then the new board is written over the bad one.
        gc->SaveAllyData();
        seen = log.lines;
    }
    // One line for the unreadable text and one for the record that is cut off inside it.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].find("saved board \"AllyData\" unreadable"), std::string::npos);
    EXPECT_EQ(PlayerPrefs::GetString(GameDefine::ally_data_backup), bad);
    EXPECT_EQ(PlayerPrefs::GetString(GameDefine::ally_data),
              R"({"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":11}]})");
    LogCapture quiet;
    // The text being replaced is now a good board, so the second save logs nothing and must not
    // overwrite the backup with it.
    gc->SaveAllyData();
    EXPECT_TRUE(quiet.lines.empty());
    EXPECT_EQ(PlayerPrefs::GetString(GameDefine::ally_data_backup), bad);
}

TEST_F(GlobalConfigTest, TheAttackPriceFollowsTheTunables) {
    RemoteConfig* rc = CreateHolder();
    rc->atkPrice = 2.5f;
    rc->lvLimitAtkPrice = 3;
    // The price is atkPrice times the level, with the level held at the limit: level 7 counts as 3
    // and gives 7.5, and level 2 gives 5. The factor never falls below 1, so a limit of 0, or
    // level 0, still costs 2.5.
    EXPECT_EQ(Util::GetAtkPrice(7), 7.5f);
    EXPECT_EQ(Util::GetAtkPrice(2), 5.0f);
    rc->lvLimitAtkPrice = 0;  // a remote value no clamp can honour: never a price of 0
    EXPECT_EQ(Util::GetAtkPrice(7), 2.5f);
    EXPECT_EQ(Util::GetAtkPrice(0), 2.5f) << "the first level";
}

TEST_F(GlobalConfigTest, QuittingSavesTheStore) {
    ScopedMemoryPrefs prefs;
    CreateStore();
    Frames(1);
    // Taken after the first frame, because the start may have saved already; the test then asks
    // for exactly one more save on quitting.
    int before = prefs.store().saveCount;
    Engine::SendApplicationQuit();
    EXPECT_EQ(prefs.store().saveCount, before + 1);
}

}  // namespace
