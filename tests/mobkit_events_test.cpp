// The advertising funnel's analytics: placement names cleaned with the Unicode word classes,
// the eleven events with their exact names and parameters, the revenue event, the tablet test
// and the banner widths that follow from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Screen.h"
#include "engine_test_util.h"
#include "engine/Json.h"
#include "mobkit/AnalyticsEvent.h"
#include "mobkit/AnalyticsService.h"
#include "mobkit/EventPipeline.h"
#include "mobkit/LogAnalytic.h"
#include "mobkit/MediationAds.h"
#include "mobkit/MobkitServices.h"
#include "prefs_test_util.h"

namespace {

using Mobkit::MobkitServices;

// Checks what the advertising code hands to analytics, from the cleaned placement name to the
// bytes of a queued line. The events fixture listens to the pipeline and keeps each recorded event
// as JSON, while the last tests read the outbox that the same events fill. Platform, screen and
// version are global state, so the fixtures that change them put them back. A placement name is
// trimmed and lowered, with inner spaces turned into underscores: " Main Menu " gives "main_menu".
// One character outside the word classes spoils the whole name, as in "Shop-2".
TEST(MobkitServicesTest, PlacementNamesAreCleanedAsTheEventNamesNeedThem) {
    const struct {
        std::string in, out;
    } cases[] = {
        {"", "not_specified"},
        {" Main Menu ", "main_menu"},
        {"Shop-2", "invalid_name"},    // the hyphen is no word character
        {"level\t2", "invalid_name"},  // a tab inside is neither trimmed nor replaced
        {"   ", ""},                   // emptiness is tested before trimming
        {"\t home \n", "home"},        // any white space is trimmed at the ends
        {"Level_10", "level_10"},
        {"ÉCRAN Principal", "écran_principal"},  // letters of any script, lowered
        {"Магазин", "магазин"},
        {"店铺", "店铺"},
        {"ستة٦", "ستة٦"},                    // Arabic letters and an Arabic-Indic digit
        {"nai\xcc\x88ve", "nai\xcc\x88ve"},  // a combining mark (non-spacing) counts
        {"a\xe2\x80\xbf"
         "b",
         "a\xe2\x80\xbf"
         "b"},  // U+203F undertie: connector punctuation
        {"50%", "invalid_name"},
        {"shop!", "invalid_name"},
        {"\xff\xfe", "invalid_name"},  // not UTF-8
        {"\xc0\xaf", "invalid_name"},  // an overlong form
    };
    for (const auto& c : cases)
        EXPECT_EQ(MobkitServices::ValidateEventName(c.in), c.out) << "[" << c.in << "]";
    EXPECT_TRUE(MobkitServices::IsContainWhiteSpace("a b"));
    // A tab does not count here, in line with "level\t2" above, where the inner tab is not
    // replaced and the name is refused.
    EXPECT_FALSE(MobkitServices::IsContainWhiteSpace("a\tb"));
}

class TabletTest : public ::testing::Test {
protected:
    // Platform and screen are static and outlive the test, so later tests would otherwise run on
    // the last device of the table.
    void TearDown() override {
        Application::platform = "Headless";
        Screen::Set(1080, 2340, 440);
    }
};

// A tablet must run Android or iOS, have a longer side of at least 800 pixels and a large enough
// diagonal in inches. The last row, about 6.01 inches, fails by its diagonal; the third, about
// 7.77, passes. The fourth measures about 15.5 inches and fails by its 799 pixels alone.
TEST_F(TabletTest, TheTabletTestAndTheBannerWidthsOfTheExamples) {
    const struct {
        const char* platform;
        int w, h;
        float dpi;
        bool tablet;
        float fixedWidth;   // any UpdateBannerSize but 1
        float screenWidth;  // UpdateBannerSize 1
    } cases[] = {
        {"Android", 1080, 1920, 480, false, 320, 360},      // about 4.59 inches
        {"Android", 1536, 2048, 264, true, 728, 930.909f},  // about 9.70 inches
        {"iOS", 480, 800, 120, true, 728, 640},             // a longer side of exactly 800 passes
        {"Android", 799, 480, 60, false, 320, 2130.667f},   // 799 pixels: never, whatever the density
        {"WebGL", 1536, 2048, 264, false, 320, 930.909f},   // neither Android nor iOS
        {"Android", 1440, 3040, 560, false, 320, 411.429f},
    };
    for (const auto& c : cases) {
        Application::platform = c.platform;
        Screen::Set(c.w, c.h, c.dpi);
        EXPECT_EQ(MobkitServices::IsTablet(), c.tablet) << c.w << "x" << c.h << " at " << c.dpi;
        EXPECT_EQ(Mobkit::MediationAds::BannerWidth(0), c.fixedWidth);
        EXPECT_EQ(Mobkit::MediationAds::BannerWidth(2), c.fixedWidth);
        // The screen width is converted to units of 1/160 inch, pixels times 160 over the density:
        // 1080 at 480 gives 360, and 1536 at 264 gives 930.909. Whether the device is a tablet
        // plays no part in it.
        EXPECT_NEAR(Mobkit::MediationAds::BannerWidth(1), c.screenWidth, 1e-3f);
    }
}

// Every event recorded through the pipeline, as JSON.
class EventsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The listener holds a pointer to this fixture, so the token is kept for TearDown to
        // remove it before the fixture is gone.
        token_ = Mobkit::EventPipeline::Recorded().Add(
            [this](const Mobkit::AnalyticsEvent& e) { events.push_back(e.ToJson()); });
        // A fixed version, because the custom events carry it as app_version and the queued line
        // carries it too.
        Application::version = "1.2.3";
    }
    void TearDown() override {
        Mobkit::EventPipeline::Recorded().Remove(token_);
        Application::version = "0.1.0";
        EngineTest::TearDown();
    }
    // With nothing recorded this gives an empty value, so a comparison fails instead of reading
    // past the end.
    Json::Value Last() const { return events.empty() ? Json::Value() : events.back(); }
    ScopedMemoryPrefs prefs_;
    std::vector<Json::Value> events;
    uint64_t token_ = 0;
};

Json::Value J(const char* text) {
    return Json::Value::parse(text);
}

TEST_F(EventsTest, TheFunnelEventsCarryNoMapAndTheCustomOnesTheirParametersInOrder) {
    using Mobkit::LevelDifficulty;
    using Mobkit::LogAnalytic;
    LogAnalytic::LogInterstitialAdCallEvent();
    LogAnalytic::LogInterstitialAdApiCalledEvent();
    LogAnalytic::LogInterstitialAdDisplayedEvent();
    LogAnalytic::LogRewardedAdCallEvent();
    LogAnalytic::LogRewardedAdApiCalledEvent();
    LogAnalytic::LogRewardedAdDisplayedEvent();
    LogAnalytic::LogRewardedAdCompleteEvent();
    ASSERT_NE(LogAnalytic::analytic(), nullptr);
    const Mobkit::ILogAnalytic* backEnd = LogAnalytic::analytic();
    // The Minor form puts the cleaned placement into the event name as well as into af_where. An
    // empty text becomes not_specified, while three blanks are trimmed to nothing and leave the
    // name ending in an underscore.
    LogAnalytic::LogAdShowMinorCustomEvent("rewarded_video", "");
    LogAnalytic::LogAdShowMinorCustomEvent("interstitial", "   ");
    // This form keeps one fixed event name and sends the placement only as a parameter. Level and
    // difficulty travel as text: 12 becomes "12" and Hard becomes "hard".
    LogAnalytic::LogAdShowCustomEvent("interstitial", 12, LevelDifficulty::Hard, "");
    LogAnalytic::LogAdShowCustomEvent("rewarded_video", -3, LevelDifficulty::Easy, " Main Menu ");
    LogAnalytic::LogAdOpenCustomEvent("interstitial");
    LogAnalytic::LogAdCompleteCustomEvent("rewarded_video");
    LogAnalytic::LogAdOpenCustomEvent("Odd Type");
    EXPECT_EQ(LogAnalytic::analytic(), backEnd) << "created once, reused";

    const std::vector<Json::Value> want = {
        J(R"({"sdk":"attribution","name":"af_inters_ad_eligible"})"),
        J(R"({"sdk":"attribution","name":"af_inters_api_called"})"),
        J(R"({"sdk":"attribution","name":"af_inters_displayed"})"),
        J(R"({"sdk":"attribution","name":"af_rewarded_ad_eligible"})"),
        J(R"({"sdk":"attribution","name":"af_rewarded_api_called"})"),
        J(R"({"sdk":"attribution","name":"af_rewarded_displayed"})"),
        J(R"({"sdk":"attribution","name":"af_rewarded_ad_completed"})"),
        J(R"({"sdk":"attribution","name":"mobrin_game_ad_show_rewarded_video_not_specified",
              "params":{"af_type":"rewarded_video","af_where":"not_specified","app_version":"1.2.3"}})"),
        J(R"({"sdk":"attribution","name":"mobrin_game_ad_show_interstitial_",
              "params":{"af_type":"interstitial","af_where":"","app_version":"1.2.3"}})"),
        J(R"({"sdk":"attribution","name":"mobrin_game_ad_show",
              "params":{"af_type":"interstitial","af_level":"12","af_difficulty":"hard",
                        "af_where":"not_specified","app_version":"1.2.3"}})"),
        J(R"({"sdk":"attribution","name":"mobrin_game_ad_show",
              "params":{"af_type":"rewarded_video","af_level":"-3","af_difficulty":"easy",
                        "af_where":"main_menu","app_version":"1.2.3"}})"),
        J(R"({"sdk":"attribution","name":"mobrin_game_ad_opened_interstitial",
              "params":{"af_type":"interstitial","app_version":"1.2.3"}})"),
        J(R"({"sdk":"attribution","name":"mobrin_game_ad_complete_rewarded_video",
              "params":{"af_type":"rewarded_video","app_version":"1.2.3"}})"),
        // The type is passed on as it came, never cleaned.
        J(R"({"sdk":"attribution","name":"mobrin_game_ad_opened_Odd Type",
              "params":{"af_type":"Odd Type","app_version":"1.2.3"}})"),
    };
    // Stops the test on a different count, since the loop below indexes events by the positions of
    // want.
    ASSERT_EQ(events.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(events[i], want[i]) << i;
        // Parameter order is part of the event.
        if (want[i].contains("params")) {
            std::vector<std::string> got, expected;
            for (auto& [k, v] : events[i]["params"].items()) got.push_back(k);
            for (auto& [k, v] : want[i]["params"].items()) expected.push_back(k);
            EXPECT_EQ(got, expected) << i;
        }
    }
}

TEST_F(EventsTest, AnImpressionIsOneRevenueEventWithItsNumberAsANumber) {
    // The adapter is used on its own here, with no manager and no start-up; reporting revenue
    // needs neither.
    Mobkit::MediationAds ads;
    // Unit, network, placement and revenue end up as ad_unit_name, ad_source, ad_format and value.
    // The platform and the currency are fixed texts added on the way.
    ads.OnAdRevenuePaidEvent({"U", "N", "P", 0.0123});
    EXPECT_EQ(Last(), J(R"({"sdk":"analytics","name":"ad_impression",
        "params":{"ad_platform":"mobkit_mediation","ad_source":"N","ad_unit_name":"U","ad_format":"P",
                  "value":0.0123,"currency":"USD"}})"));
    // The value has to stay a JSON number; "0.0123" in quotes would be a different event.
    EXPECT_TRUE(Last()["params"]["value"].is_number_float());
}

TEST_F(EventsTest, TheQueuedLineHasEveryByteTheCollectorExpects) {
    // A name given twice keeps its first place and its last value; texts are escaped and
    // invalid UTF-8 replaced; numbers keep their double form. Logged twice, so that the second
    // line is written over the buffers the first one left.
    const std::vector<Mobkit::EventParam> params = {
        {"a", 1.0}, {"b", std::string("say \"hi\"\n\xff")}, {"a", 0.25}, {"c", std::string("\xc3\xa9")}};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        Mobkit::AnalyticsService::LogEvent("odd_one", params);
        const auto queued = Mobkit::EventPipeline::Outbox().Peek(100, 1 << 20);
        // Peek leaves the lines in the queue, so the second round finds two and the newest is at
        // the back.
        ASSERT_EQ(queued.size(), static_cast<size_t>(round + 1));
        const std::string& line = queued.back().line;
        ASSERT_EQ(line.rfind("{\"time\":", 0), 0u) << line;
        const size_t app = line.find(",\"app\":");
        ASSERT_NE(app, std::string::npos) << line;
        std::string error;
        // The time differs from run to run, so it is cut out and only checked to be a
        // floating-point number. It starts at index 8, the length of {"time":, and ends where
        // ,"app": begins. Everything from there on is compared byte for byte.
        const auto time = Json::Parse(line.substr(8, app - 8), error);
        ASSERT_TRUE(time && time->is_number_float()) << line;
        EXPECT_EQ(line.substr(app),
                  ",\"app\":\"com.rumblox.game\",\"version\":\"1.2.3\",\"platform\":\"Headless\",\"sdk\":\"analytics\","
                  "\"name\":\"odd_one\",\"params\":{\"a\":0.25,\"b\":\"say \\\"hi\\\"\\n\xef\xbf\xbd\",\"c\":\"\xc3\xa9\"}}");
    }
}

TEST_F(EventsTest, WithAnalyticsSwitchedOffNothingIsRecordedAndTheQueueIsDropped) {
    Mobkit::LogAnalytic::LogRewardedAdCallEvent();
    EXPECT_EQ(Mobkit::EventPipeline::Outbox().Size(), 1);
    // Switching off does two things: it empties the queue of what was logged before, and it keeps
    // later events from being recorded or queued.
    Mobkit::EventPipeline::SetEnabled(false);
    EXPECT_EQ(Mobkit::EventPipeline::Outbox().Size(), 0);
    Mobkit::LogAnalytic::LogRewardedAdCallEvent();
    EXPECT_EQ(events.size(), 1u);
    EXPECT_EQ(Mobkit::EventPipeline::Outbox().Size(), 0);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(PlayerPrefs::GetInt(Mobkit::EventPipeline::kSwitchKey, -1), 0) << "stored";
    Mobkit::EventPipeline::SetEnabled(true);
    Mobkit::LogAnalytic::LogRewardedAdCallEvent();
    // The event logged while the switch was off is not made up for afterwards: the listener has
    // the first and the third, and the queue holds the third alone.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(Mobkit::EventPipeline::Outbox().Size(), 1);
}

}  // namespace
