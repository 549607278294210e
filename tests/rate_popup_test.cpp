// The rate popup: shown once per installation from the level lay-out, its stars, the five-star
// rule of its submit button, and the store address it opens.
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "log_capture.h"
#include "platform/OpenUrl.h"
#include "result_fixture.h"
#include "screens/RateUI.h"

using namespace result_test;

namespace {
// Drives the rate popup through a real level screen and checks the store address separately. The
// popup tests build a level, let frames pass until the popup exists, press stars or buttons, and
// then let time run so the closing animation can finish. Two scope helpers deal with process-wide
// state: one captures the addresses handed to the platform, the other changes the store host and
// puts it back. The address tests need no screen and call the address builder and the platform's
// check directly.
const std::string kPackedHost = "https://play.google.com";

// Records what the game asks the platform to open.
struct OpenedUrls {
    // The handler keeps a pointer to this object, so the object must stay at one address for as
    // long as the handler is installed.
    OpenedUrls() {
        Application::SetOpenUrlHandler([this](const std::string& url) { urls.push_back(url); });
    }
    // Taking the handler out here keeps later tests from calling a lambda whose object is gone.
    ~OpenedUrls() { Application::SetOpenUrlHandler(nullptr); }
    // A copy would not receive any addresses, yet its destructor would remove the handler that the
    // original still relies on.
    OpenedUrls(const OpenedUrls&) = delete;
    OpenedUrls& operator=(const OpenedUrls&) = delete;
    std::vector<std::string> urls;
};

// Launch settings outlive a test; this puts the store host back to the packed one.
struct StoreHostSetting {
    explicit StoreHostSetting(const std::string& value) {
        Application::SetSetting(RateUI::kStoreHostSetting, value);
    }
    // Writes the packed host rather than the value found at construction, so with nested scopes
    // the inner one would end the outer one's setting early.
    ~StoreHostSetting() { Application::SetSetting(RateUI::kStoreHostSetting, kPackedHost); }
    StoreHostSetting(const StoreHostSetting&) = delete;
    StoreHostSetting& operator=(const StoreHostSetting&) = delete;
};
}  // namespace

// Level index 1 with LvShowRate 2: no popup; at 2 it opens once, stores the flag at once and
// never comes back, even though it was closed without a rating.
TEST_F(ResultTest, RatePopupOpensOnceFromTheLevelGivenByTheTunable) {
    BuildScreen(1);
    Frames(2);
    EXPECT_TRUE(Live<RateUI>().empty());
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::is_show_rate, 0), 0);

    // Recording starts before the level changes, so a sound played while the popup opens would be
    // counted.
    RecordingAudio audio;
    bm().NextLevel();
    Frames(1);
    ASSERT_EQ(Live<RateUI>().size(), 1u);
    RateUI* popup = Live<RateUI>()[0];
    EXPECT_EQ(audio.Count("button"), 0) << "it opens without a button sound";
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::is_show_rate, 0), 1) << "stored on its first frame";
    // The popup grows from nearly nothing: after one frame the scale is still below 0.2, and 0.3
    // seconds later it has reached 1.
    EXPECT_LT(popup->transform()->localScale().x, 0.2f);
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(popup->transform()->localScale().x, 1);

    popup->Close();
    Seconds(0.32f);
    EXPECT_TRUE(Live<RateUI>().empty());
    // Both ways of laying out a level again are tried, reload and advance, because either could
    // bring the popup back if the stored flag were ignored.
    bm().ReloadLevel();
    bm().NextLevel();
    Frames(2);
    EXPECT_TRUE(Live<RateUI>().empty()) << "once per installation";
}

TEST_F(ResultTest, StarsLightUpToThePressedOne) {
    BuildScreen(2);
    Frames(1);
    ASSERT_EQ(Live<RateUI>().size(), 1u);
    RateUI* popup = Live<RateUI>()[0];
    ASSERT_EQ(popup->liStar.size(), 5u);
    // The order goes up and then down, so stars must also go dark again. Stars are numbered from 1
    // but stored from 0: pressing 3 lights indexes 0 to 2, and 0 lights none.
    for (int n : {3, 5, 1, 0}) {
        popup->OnClickStar(n);
        EXPECT_EQ(popup->StarSelect(), n);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(popup->liStar[static_cast<size_t>(i)]->activeSelf(), i < n) << n;
    }
    // The star buttons pass their own number.
    ButtonOf(popup->transform()->Find("panel/" + std::string(PopupBuilders::kStarPrefix) + "4")->gameObject)
        ->Click();
    // The loop above ended with 0 selected, so a 4 here can only come from the button's own click.
    EXPECT_EQ(popup->StarSelect(), 4);
}

TEST_F(ResultTest, OnlyFiveStarsOpenTheStorePageAndSubmitAlwaysCloses) {
    struct Case {
        const char* what;
        std::vector<int> presses;
        bool opens;
    };
    // The last press decides, not the highest one: five then one opens nothing, while three then
    // five opens the page.
    const Case cases[] = {
        {"no star", {}, false},    {"four stars", {4}, false},        {"five then one", {5, 1}, false},
        {"five stars", {5}, true}, {"three then five", {3, 5}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The popup opens once per installation, yet each case needs one of its own, so the loop
        // starts afresh before it builds the level.
        Fresh();
        BuildScreen(2);
        Frames(1);
        ASSERT_EQ(Live<RateUI>().size(), 1u);
        RateUI* popup = Live<RateUI>()[0];
        OpenedUrls opened;
        RecordingAudio audio;
        for (int n : c.presses) popup->OnClickStar(n);
        ButtonOf(popup->transform()->Find(std::string("panel/") + PopupBuilders::kSubmit)->gameObject)
            ->Click();
        if (c.opens)
            EXPECT_EQ(opened.urls,
                      std::vector<std::string>{kPackedHost + "/store/apps/details?id=com.rumblox.game"});
        else
            EXPECT_TRUE(opened.urls.empty());
        // The star presses above are recorded too but add no sound, so the count is 2 for one
        // press as well as for two.
        EXPECT_EQ(audio.Count("button"), 2) << "close and submit both sound, in the same frame";
        Seconds(0.32f);
        EXPECT_TRUE(Live<RateUI>().empty()) << "closed and destroyed";
    }
}

// The popup takes a moment to shrink away: taps on it meanwhile open the store no second time.
TEST_F(ResultTest, TapsWhileThePopupClosesDoNothingMore) {
    BuildScreen(2);
    Frames(1);
    ASSERT_EQ(Live<RateUI>().size(), 1u);
    RateUI* popup = Live<RateUI>()[0];
    OpenedUrls opened;
    RecordingAudio audio;
    popup->OnClickStar(5);
    Button* submit =
        ButtonOf(popup->transform()->Find(std::string("panel/") + PopupBuilders::kSubmit)->gameObject);
    // The first click does all the work: it opens the page, plays both sounds and starts the
    // closing. Three frames later the popup still exists, and the second click and the direct
    // Close must leave both counts unchanged.
    submit->Click();
    Frames(3);
    submit->Click();
    popup->Close();
    EXPECT_EQ(opened.urls.size(), 1u);
    EXPECT_EQ(audio.Count("button"), 2);
    Seconds(0.32f);
    EXPECT_TRUE(Live<RateUI>().empty());
}

TEST(RateStoreAddress, BuiltFromTheStoreHostSettingAndTheIdentifier) {
    struct Case {
        const char* what;
        const char* host;  // launch setting; null = the packed default
        const char* url;
        bool warns;
    };
    const Case cases[] = {
        {"packed default", nullptr, "https://play.google.com/store/apps/details?id=com.rumblox.game", false},
        {"own store", "https://store.example:8443",
         "https://store.example:8443/store/apps/details?id=com.rumblox.game", false},
        {"plain http", "http://store.example",
         "https://play.google.com/store/apps/details?id=com.rumblox.game", true},
        {"script", "javascript:alert(1)", "https://play.google.com/store/apps/details?id=com.rumblox.game",
         true},
        {"host with a path", "https://evil.example/x?",
         "https://play.google.com/store/apps/details?id=com.rumblox.game", true},
        {"user part", "https://a@b.example", "https://play.google.com/store/apps/details?id=com.rumblox.game",
         true},
        {"empty", "", "https://play.google.com/store/apps/details?id=com.rumblox.game", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        // Built only when the case names a host, so the packed default is tested without touching
        // the setting. It is destroyed at the end of the iteration, which restores the host before
        // the next case.
        std::unique_ptr<StoreHostSetting> setting;
        if (c.host) setting = std::make_unique<StoreHostSetting>(c.host);
        // A host that is not a bare https origin is replaced by the packed one and logged. A port
        // is allowed, but a path or a user part is not.
        EXPECT_EQ(RateUI::GetAppUrl(), c.url);
        EXPECT_EQ(log.Contains("store-host"), c.warns);
    }

    // The identifier is global, so it is saved here and put back by hand. The checks in between
    // are EXPECT, not ASSERT, because an early return would skip the restore.
    const std::string identifier = Application::identifier;
    Application::identifier = "com.example game&x=1";
    // Percent-encoding keeps the identifier a single query value: the space, & and = become %20,
    // %26 and %3D, while the dot stays.
    EXPECT_EQ(RateUI::GetAppUrl(), kPackedHost + "/store/apps/details?id=com.example%20game%26x%3D1");
    Application::identifier = "";
    EXPECT_EQ(RateUI::GetAppUrl(), "") << "no identifier, no page";
    Application::identifier = identifier;
}

TEST(RateStoreAddress, ThePlatformOpensOnlyPlainHttpsAddresses) {
    struct Case {
        const char* url;
        bool opens;
    };
    // An address needs the https scheme and something after it, without raw spaces or control
    // characters. An encoded %20 passes where a raw space fails, so the address builder has to
    // encode the identifier.
    const Case cases[] = {
        {"https://play.google.com/store/apps/details?id=com.rumblox.game", true},
        {"https://x.example/a%20b", true},
        {"http://x.example", false},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"https://x.example/a b", false},
        {"https://x.example/\n--help", false},
        {"https://x.example/\x7f", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::IsOpenableUrl(c.url), c.opens) << c.url;
}
