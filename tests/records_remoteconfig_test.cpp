// The tunables holder: built-in defaults, the end of loading and the level design behind it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Resources.h"
#include "engine_test_util.h"
#include "log_capture.h"
#include "records/RecordCheck.h"
#include "records/RemoteConfig.h"

namespace {

// Expected result of `SdkKeySetting()` while the environment variable is unset or empty, so it has
// to equal the key in the settings text the tests load. Its first 12 characters also serve as the
// search text when the log is checked for the key.
const std::string kSdkKey =
    "Tb8RkXn2QyHs6JvD1mWc9FpLa4EzUg7NtK3oVi5Xr-_qBd0YhSe2CjM8wPl6GuA9nZx4OaRf7Kb1Lt3Vy5Ds0Q";

// Tests here build a holder with `CreateHolder`, step the engine with `Frames`, then read the
// holder's fields, `loadedCount` and the captured log. A frame counts as 0.02 s, so waits are
// expressed as frame counts.
class RemoteConfigTest : public EngineTest {
protected:
    // A holder as the start-up scene builds it: fields set before Awake.
    RemoteConfig* CreateHolder(bool sync, std::string lvDesign = "") {
        Engine::BeginBuild();
        auto* rc = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
        rc->enableRemoteSync = sync;
        rc->LvDesign = std::move(lvDesign);
        // On return the holder is already `RemoteConfig::instance` and has its ad unit ids, but
        // loading has not begun: that takes the first frame. A test can therefore still change
        // fields or the design's origin before anything is parsed.
        Engine::EndBuild();
        return rc;
    }
    // A holder without sync given `text` as its design, loaded; the log of its loading in `log`.
    RemoteConfig* LoadDesign(const char* text, LogCapture& log) {
        // Callers loop over several designs. Without the reset, the holder of the previous case
        // would still be the instance and the new one would destroy itself instead of loading.
        Engine::Reset();
        RemoteConfig* rc = CreateHolder(false, text);
        // This text becomes part of the log lines about the design, and the expected messages
        // below spell it out.
        rc->SetLvDesignOrigin("the scenario's level design");
        // Drops what building the holder may have logged, so a test can compare the exact number
        // of lines that loading produces.
        log.lines.clear();
        // Ten frames are 0.2 s, well past the 0.1 s that loading without sync waits.
        Frames(10);
        // A non-fatal check, because gtest's `ASSERT_` macros cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(rc->IsLoaded()) << "loading still ends";
        return rc;
    }
    // Counts the loaded notifications of this test.
    int loadedCount = 0;
    void SetUp() override {
        EngineTest::SetUp();
        // Subscribed before a test can build its holder, so a notification raised on the very
        // first frame is counted too.
        RemoteConfigSDK::AddOnLoaded([this] { ++loadedCount; });
    }
};

TEST_F(RemoteConfigTest, BuiltInDefaults) {
    RemoteConfig* rc = CreateHolder(false);
    EXPECT_EQ(RemoteConfig::instance, rc);
    EXPECT_EQ(rc->LvDesign, "");
    EXPECT_TRUE(rc->configLvDesign.liLvData.empty()) << "parsed only at the end of loading";
    // The ad unit identifiers come with the deployment's settings file; the iOS ones are not read.
    EXPECT_EQ(rc->Duz_BannerAdUnitId, "house-banner-1");
    EXPECT_EQ(rc->Duz_InterstitialAdUnitId, "house-interstitial-1");
    EXPECT_EQ(rc->Duz_RewardedAdUnitId, "house-rewarded-1");
    for (const std::string* id :
         {&rc->Duz_BannerAdUnitId_IOS, &rc->Duz_InterstitialAdUnitId_IOS, &rc->Duz_RewardedAdUnitId_IOS})
        EXPECT_EQ(*id, "");
    EXPECT_EQ(rc->YSelected, 1.0f);
    EXPECT_EQ(rc->ZSelected, 0.0f);
    EXPECT_EQ(rc->TimeDelayNoThank, 5.0f);
    EXPECT_EQ(rc->StartCoin, 500);
    EXPECT_EQ(rc->Ad_WaitDuzTime, 10.0f);
    EXPECT_EQ(rc->Ad_DelayBeforeFirstFS, 30.0f);
    EXPECT_EQ(rc->Ad_DelayBetweenFS, 30.0f);
    EXPECT_EQ(rc->Ad_DelayBetweenRVAndFS, 15.0f);
    EXPECT_EQ(rc->Ad_DuzGamesBetweenFS, 3);
    EXPECT_EQ(rc->atkPrice, 100.0f);
    EXPECT_EQ(rc->winBonusCoin, 10.0f);
    EXPECT_EQ(rc->loseBonusCoin, 3.0f);
    EXPECT_EQ(rc->lvLimitAtkPrice, 20);
    EXPECT_EQ(rc->LvShowRate, 2);
    EXPECT_EQ(rc->ClampCoin, 0);
    EXPECT_EQ(rc->CoinSpawnRatio, 1.25f);
    EXPECT_EQ(rc->ClampDinoPrice, 0);
    EXPECT_EQ(rc->UpdateBannerSize, 1);
    // A bare object, never attached to a game object, shows the member initialisers themselves.
    // `CreateHolder` overwrites `enableRemoteSync`, so its default can be seen only here.
    RemoteConfig fresh;
    EXPECT_TRUE(fresh.enableRemoteSync);
    EXPECT_EQ(fresh.IronSourceSegment, "");
    EXPECT_EQ(fresh.NewUserParams, "");
    EXPECT_EQ(fresh.ForceUpdate, 0);
}

// Brackets the delay from both sides: 4 frames after the first make 0.08 s and loading is still
// open, 2 more make 0.12 s and it has ended. A changed frame length or delay would need new frame
// counts.
TEST_F(RemoteConfigTest, WithoutSyncLoadingEndsATenthOfASecondAfterTheFirstFrame) {
    RemoteConfig* rc = CreateHolder(false);
    Frames(1);  // first frame: Start
    EXPECT_FALSE(rc->IsLoaded());
    Frames(4);  // 0.08 s later
    EXPECT_FALSE(rc->IsLoaded());
    EXPECT_EQ(loadedCount, 0);
    EXPECT_TRUE(rc->configLvDesign.liLvData.empty());
    Frames(2);  // past 0.1 s
    EXPECT_TRUE(rc->IsLoaded());
    EXPECT_EQ(loadedCount, 1);
    EXPECT_GE(rc->configLvDesign.liLvData.size(), 10u) << "the packed design, parsed before the notification";
    Frames(20);
    // Loading has already ended, so this direct call must not notify the subscribers again.
    rc->EndLoad(true);
    EXPECT_EQ(loadedCount, 1) << "raised once only";
}

// One frame is enough here, whereas the same frame leaves a holder without sync still loading: the
// 0.1 s wait does not apply on this path.
TEST_F(RemoteConfigTest, WithSyncButNoServicesLoadingEndsOnTheFirstFrame) {
    RemoteConfig* rc = CreateHolder(true);
    Frames(1);
    EXPECT_TRUE(rc->IsLoaded());
    EXPECT_EQ(loadedCount, 1);
}

TEST_F(RemoteConfigTest, SubscribersAreToldInOrderAndCanLeave) {
    std::string order;
    RemoteConfigSDK::AddOnLoaded([&] { order += "a"; });
    auto leaving = RemoteConfigSDK::AddOnLoaded([&] { order += "b"; });
    RemoteConfigSDK::AddOnLoaded([&] { order += "c"; });
    // `AddOnLoaded` returns a handle, and removing by that handle must leave the neighbours and
    // their order untouched.
    RemoteConfigSDK::RemoveOnLoaded(leaving);
    RemoteConfig* rc = CreateHolder(true);
    // Ends the loading by hand, with no frame stepped. The second call must do nothing, otherwise
    // the result would be "acac".
    rc->EndLoad();
    rc->EndLoad();
    EXPECT_EQ(order, "ac");
}

TEST_F(RemoteConfigTest, ASecondHolderDestroysItselfAndTheFirstKeepsItsValues) {
    RemoteConfig* first = CreateHolder(false);
    // Differs from the built-in 500, so a first holder that was replaced or reset would show up
    // below.
    first->StartCoin = 45;
    RemoteConfig* second = CreateHolder(false);
    EXPECT_EQ(RemoteConfig::instance, first);
    Frames(10);
    EXPECT_EQ(RemoteConfig::instance, first);
    EXPECT_EQ(RemoteConfig::instance->StartCoin, 45);
    EXPECT_EQ(loadedCount, 1) << "only the first holder loads";
    // The second holder is gone by now, so its pointer must not be followed. The search compares
    // addresses and expects the first holder alone.
    std::vector<RemoteConfig*> alive;
    Engine::FindObjectsOfType(alive, true);
    EXPECT_EQ(alive, std::vector<RemoteConfig*>{first});
    (void)second;
}

TEST_F(RemoteConfigTest, ARemoteDesignIsUsedFromTheEndOfLoading) {
    const std::string design =
        R"({"liLvData":[{"lv":1,"liEOData":[{"type":"DINOSAUR","lv":3,"posIndex":7}],"lvInfo":3}]})";
    RemoteConfig* rc = CreateHolder(false, design);
    Frames(10);
    ASSERT_EQ(rc->configLvDesign.liLvData.size(), 1u);
    // The extra parentheses keep the preprocessor from splitting the macro's arguments at the
    // commas inside the braces.
    EXPECT_EQ(rc->configLvDesign.liLvData[0].liEOData[0], (BObjData{"DINOSAUR", 3, 7}));
    EXPECT_EQ(rc->configLvDesign.liLvData[0].lvInfo, 3);
}

// A text is refused as a whole when no level can be taken from it. `[3, "x"]` therefore ends with
// the same reason as an empty list: both items are dropped and nothing remains.
TEST_F(RemoteConfigTest, ATextThatIsNoDesignIsLoggedOnceAndThePackedOneIsPlayed) {
    struct Case {
        const char* text;
        const char* reason;
    } cases[] = {
        {R"({"liLvData":[{"lv":1,)", "not JSON"},
        {R"({"liLvData":[]})", "liLvData: no level"},
        {R"([{"lv":1}])", "expected an object, found an array"},
        {R"({"levels":[{"lv":1}]})", "no liLvData list"},
        {R"({"liLvData":[3, "x"]})", "liLvData: no level"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        RemoteConfig* rc = LoadDesign(c.text, log);
        EXPECT_EQ(log.Count("level design from the scenario's level design refused"), 1);
        EXPECT_EQ(log.Count(c.reason), 1);
        EXPECT_EQ(log.Count("playing the packed design"), 1);
        EXPECT_GE(rc->configLvDesign.liLvData.size(), 10u);
        EXPECT_EQ(rc->LvDesign, c.text) << "the bad text is kept, not overwritten";
    }
}

// Messages count levels and units from 1, the paths in brackets from 0: "level 2, ally 2" is
// `liLvData[1].liAOData[1]`. A level whose enemy list is not an array stays with an empty line-up,
// while a level that is not an object is dropped and the next one keeps its own `lv`.
TEST_F(RemoteConfigTest, OneBadRecordCostsThatRecordOnly) {
    // `kept` is the whole design expected afterwards, each level written as `lv`, allies, enemies,
    // `lvInfo`; a missing or ignored `lvInfo` gives 0. `lines` is 2 for the case where enemy 2 has
    // level 11 and enemy 3 repeats slot 7, which the first enemy already holds.
    struct Case {
        const char* text;
        const char* line;  // the log line, naming the level and the record
        ConfigLvDesign kept;
        size_t lines = 1;
    } cases[] = {
        {R"({"liLvData":[{"lv":1,"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":15},{"type":"CHARACTER","lv":2,"posIndex":3}],"lvInfo":1},{"lv":2,"liEOData":[{"type":"DINOSAUR","lv":4,"posIndex":7}],"lvInfo":2}]})",
         "level 1, enemy 1 skipped (liLvData[0].liEOData[0].posIndex: slot 15 outside 0..14)",
         {{{1, {}, {{"CHARACTER", 2, 3}}, 1}, {2, {}, {{"DINOSAUR", 4, 7}}, 2}}}},
        {R"({"liLvData":[{"lv":1,"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":2}]},{"lv":2,"liAOData":[{"type":"DINOSAUR","lv":1,"posIndex":4},{"type":"CHARACTER","lv":"2","posIndex":5}],"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":1}]}]})",
         "level 2, ally 2 skipped (liLvData[1].liAOData[1].lv: expected an integer, found a text)",
         {{{1, {}, {{"DINOSAUR", 1, 2}}, 0}, {2, {{"DINOSAUR", 1, 4}}, {{"DINOSAUR", 1, 1}}, 0}}}},
        {R"({"liLvData":[{"lv":1,"liEOData":[{"type":"DINOSAUR","lv":3,"posIndex":7},{"type":"DINOSAUR","lv":11,"posIndex":8},{"type":"DINOSAUR","lv":2,"posIndex":7}]}]})",
         "level 1, enemy 2 skipped (liLvData[0].liEOData[1].lv: level 11 outside 1..10)",
         {{{1, {}, {{"DINOSAUR", 3, 7}}, 0}}},
         2},  // and enemy 3 on the taken slot 7
        {R"({"liLvData":[{"lv":1,"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":2}],"lvInfo":"boss"}]})",
         "level 1 lvInfo ignored (liLvData[0].lvInfo: expected an integer, found a text)",
         {{{1, {}, {{"DINOSAUR", 1, 2}}, 0}}}},
        {R"({"liLvData":[{"lv":1,"liEOData":7},{"lv":2,"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":2}]}]})",
         "level 1, enemy line-up skipped (liLvData[0].liEOData: expected an array, found an integer)",
         {{{1, {}, {}, 0}, {2, {}, {{"DINOSAUR", 1, 2}}, 0}}}},
        {R"({"liLvData":["boss",{"lv":2,"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":2}]}]})",
         "level 1 skipped (liLvData[0]: expected an object, found a text)",
         {{{2, {}, {{"DINOSAUR", 1, 2}}, 0}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        LogCapture log;
        RemoteConfig* rc = LoadDesign(c.text, log);
        // Fatal on purpose: the failure message below reads `log.lines[0]`, which exists only if
        // the count is right. The exact count also shows that the good records log nothing.
        ASSERT_EQ(log.lines.size(), c.lines);
        EXPECT_EQ(log.Count(std::string("level design from the scenario's level design: ") + c.line), 1)
            << log.lines[0];
        EXPECT_EQ(rc->configLvDesign, c.kept);
    }
}

TEST_F(RemoteConfigTest, ReloadingABadDesignKeepsTheGoodOne) {
    // A level with nothing but its number is accepted. The 7 tells this design apart from whatever
    // might replace it.
    RemoteConfig* rc = CreateHolder(false, R"({"liLvData":[{"lv":7}]})");
    Frames(10);
    ASSERT_EQ(rc->configLvDesign.liLvData.size(), 1u);
    // With the packed design unusable too, the previous design stays.
    std::optional<std::string> packed = Resources::LoadText(RemoteConfig::lvDesignPath);
    // The packed text must be in hand before it is overwritten, since it is put back from this
    // copy.
    ASSERT_TRUE(packed);
    Resources::RegisterText(RemoteConfig::lvDesignPath, "{");
    rc->LvDesign = "not json";
    LogCapture log;
    // Parses `LvDesign` again on a holder that has already loaded, without a new loading or any
    // frames.
    rc->HandingData();
    // Restored before the checks, because the fatal one among them would leave the test early with
    // the broken text still registered.
    Resources::RegisterText(RemoteConfig::lvDesignPath, *packed);
    EXPECT_EQ(log.lines.size(), 2u);
    EXPECT_EQ(log.Count("keeping the previous design"), 1);
    ASSERT_EQ(rc->configLvDesign.liLvData.size(), 1u);
    EXPECT_EQ(rc->configLvDesign.liLvData[0].lv, 7);
}

TEST_F(RemoteConfigTest, TheSdkKeyComesFromTheSettingAndNeverReachesTheLog) {
    // Capturing starts before the holder is built, so the search at the end covers its creation
    // and loading as well as the direct reads of the setting.
    LogCapture log;
    RemoteConfig* rc = CreateHolder(true);
    Frames(3);
    EXPECT_EQ(rc->Duz_SDKKey, kSdkKey);
    EXPECT_EQ(rc->Duz_SDKKey.size(), 86u);

    // The variable wins over the settings file, and the change shows at once because the setting
    // is read anew on each call. The environment belongs to the whole process, hence the
    // `unsetenv` below.
    setenv(RemoteConfig::sdkKeyVariable, "deployment-key", 1);
    EXPECT_EQ(RemoteConfig::SdkKeySetting(), "deployment-key");
    setenv(RemoteConfig::sdkKeyVariable, "", 1);
    EXPECT_EQ(RemoteConfig::SdkKeySetting(), kSdkKey) << "an empty variable counts as unset";
    unsetenv(RemoteConfig::sdkKeyVariable);

    // A broken settings file is reported without quoting it.
    std::optional<std::string> settings = Resources::LoadText(RemoteConfig::sdkSettingsPath);
    ASSERT_TRUE(settings);
    // The text breaks off inside the key's string, so a parse error that quoted its input would
    // print the key.
    Resources::RegisterText(RemoteConfig::sdkSettingsPath, "{\"Duz_SDKKey\":\"" + kSdkKey);
    EXPECT_EQ(RemoteConfig::SdkKeySetting(), "");
    Resources::RegisterText(RemoteConfig::sdkSettingsPath, *settings);
    EXPECT_EQ(log.Count("SDK key setting Settings/sdk unusable (not a settings text)"), 1);
    // Searching for a 12-character prefix also catches a line that quotes only the beginning of
    // the key.
    for (const auto& line : log.lines) EXPECT_EQ(line.find(kSdkKey.substr(0, 12)), std::string::npos) << line;
}

// Reads the packed design straight from the resources, without a holder, so a flaw in it fails
// here with its reason instead of being skipped or replaced during loading.
TEST(PackedLevelDesign, FitsTheBoardAndTeachesTheFirstTwoLevels) {
    std::optional<std::string> text = Resources::LoadText("Configs/LvDesign");
    ASSERT_TRUE(text);
    ConfigLvDesign design;
    std::string reason;
    ASSERT_TRUE(Json::FromText(*text, design, reason)) << reason;
    ASSERT_TRUE(RecordCheck::Design(design, reason)) << reason;
    ASSERT_GE(design.liLvData.size(), 10u);

    // The shop is hidden on the first level: it brings its own line-up.
    const LvData& first = design.liLvData[0];
    EXPECT_FALSE(first.liAOData.empty());
    EXPECT_FALSE(first.liEOData.empty());
    // The second level teaches the dinosaur purchase onto slot 13: the board the first level
    // leaves behind must not cover it, and the second level places that board.
    for (const BObjData& u : first.liAOData) EXPECT_NE(u.posIndex, 13);
    EXPECT_TRUE(design.liLvData[1].liAOData.empty());

    for (size_t i = 0; i < design.liLvData.size(); ++i) {
        const LvData& level = design.liLvData[i];
        EXPECT_FALSE(level.liEOData.empty()) << "level " << i;
        // `i` counts from 0, so index 4 is the fifth level: (4 + 1) % 5 is 0 and `lvInfo` must be
        // 2. Index 5 gives 1 and expects 1.
        EXPECT_EQ(level.lvInfo, (i + 1) % 5 == 0 ? 2 : 1) << "a boss every fifth level, level " << i;
    }
}

}  // namespace
