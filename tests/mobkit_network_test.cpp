// The studio's ad network behind the SDK interface: seeded loads that take their time and may
// not fill, notices only on a later frame, full-screen house advertisements that pause and
// silence the game and take every tap, the rewarded countdown, revenue from the eCPM, the
// banner strip, and a network that will not start without its key.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/AdCreatives.h"
#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine_test_util.h"
#include "log_capture.h"
#include "mobkit/AdSdk.h"
#include "mobkit/HouseAdNetwork.h"
#include "mobkit/HouseAdScreen.h"

namespace {

using Mobkit::AdNetworkSettings;
using Mobkit::HouseAdNetwork;

constexpr const char* kInter = "i";
constexpr const char* kVideo = "r";

// Installs a house ad network as the SDK and turns each of its callbacks into a short string in
// `notices`, so a test checks what happened, and in which order, by comparing strings. A test
// calls Make, asks for loads and shows through `net`, and advances frames until the answer
// arrives. `net` is only borrowed, since ownership passes to AdSdk::Install, and a second Make
// replaces it.
class NetworkTest : public EngineTest {
protected:
    // The settings text must parse without a complaint, so a mistyped option fails the test here
    // instead of quietly leaving a default in force. The key is set before InitializeSdk, which
    // will not start the network without one.
    HouseAdNetwork& Make(const std::string& settings, const std::string& key = "k") {
        AdNetworkSettings s;
        std::string problems;
        s.Apply(settings, "test", problems);
        EXPECT_EQ(problems, "");
        auto n = std::make_unique<HouseAdNetwork>(s);
        net = n.get();
        Mobkit::AdSdk::Install(std::move(n));
        AdCreatives::Register();
        net->SetSdkKey(key);
        net->InitializeSdk();
        Listen();
        return *net;
    }
    // Interstitial and rewarded notices share the same verbs and differ only in the unit name, so
    // "loaded i" and "loaded r" tell the two kinds apart.
    void Listen() {
        net->onInterstitialLoaded.Add(
            [this](const std::string& u, const Mobkit::AdInfo&) { Note("loaded " + u); });
        net->onInterstitialLoadFailed.Add(
            [this](const std::string& u, const Mobkit::AdError&) { Note("nofill " + u); });
        net->onRewardedLoaded.Add(
            [this](const std::string& u, const Mobkit::AdInfo&) { Note("loaded " + u); });
        net->onRewardedLoadFailed.Add(
            [this](const std::string& u, const Mobkit::AdError&) { Note("nofill " + u); });
        net->onInterstitialDisplayed.Add(
            [this](const std::string& u, const Mobkit::AdInfo&) { Note("shown " + u); });
        net->onRewardedDisplayed.Add(
            [this](const std::string& u, const Mobkit::AdInfo&) { Note("shown " + u); });
        net->onInterstitialDisplayFailed.Add([this](const std::string& u, const Mobkit::AdError&,
                                                    const Mobkit::AdInfo&) { Note("displayfail " + u); });
        net->onRewardedDisplayFailed.Add([this](const std::string& u, const Mobkit::AdError&,
                                                const Mobkit::AdInfo&) { Note("displayfail " + u); });
        net->onInterstitialHidden.Add(
            [this](const std::string& u, const Mobkit::AdInfo&) { Note("hidden " + u); });
        net->onRewardedHidden.Add(
            [this](const std::string& u, const Mobkit::AdInfo&) { Note("hidden " + u); });
        net->onRewardedReceivedReward.Add([this](const std::string& u, const Mobkit::AdReward&,
                                                 const Mobkit::AdInfo&) { Note("reward " + u); });
        // One handler serves all three formats. The amount is stored before the note is written,
        // so when the last notice is a "paid" one, revenue.back() belongs to it.
        auto paid = [this](const std::string& u, const Mobkit::AdInfo& info) {
            revenue.push_back(info.revenue);
            Note("paid " + u + " " + info.placement + " " + info.networkName);
        };
        net->onInterstitialRevenuePaid.Add(paid);
        net->onRewardedRevenuePaid.Add(paid);
        net->onBannerRevenuePaid.Add(paid);
    }
    // The two lists grow together, but tests clear only `notices`. Match a notice to its frame by
    // counting from the end, not from the start.
    void Note(const std::string& what) {
        notices.push_back(what);
        frames.push_back(Time::frameCount);
    }
    // Frames until the notice comes; -1 when it does not within `limit` frames.
    int FramesUntil(const std::string& what, int limit = 500) {
        // The look comes before the tick, so a notice already recorded gives 0. An old notice of
        // the same text counts too, so clear `notices` before waiting for a repeat. A limit of 3
        // looks after 0, 1 and 2 frames.
        for (int i = 0; i < limit; ++i) {
            for (const std::string& n : notices)
                if (n == what) return i;
            Frames(1);
        }
        return -1;
    }
    // Null when nothing is on screen. The method shares its name with the engine's Screen class,
    // yet `Screen::Set` in the tests still reaches the class, because name lookup before `::`
    // ignores functions.
    Mobkit::HouseAdScreen* Screen() {
        const HouseAdNetwork::Showing* s = net->showing();
        return s ? s->screen->GetComponent<Mobkit::HouseAdScreen>() : nullptr;
    }
    HouseAdNetwork* net = nullptr;
    std::vector<std::string> notices;
    std::vector<int64_t> frames;
    std::vector<double> revenue;
};

TEST_F(NetworkTest, LoadsTakeTheirTimeFillAsSeededAndAnswerOnALaterFrame) {
    Make("load=0.5,fill=1");
    net->LoadInterstitial(kInter);
    EXPECT_TRUE(notices.empty()) << "never inside the call";
    EXPECT_FALSE(net->IsInterstitialReady(kInter));
    const int waited = FramesUntil(std::string("loaded ") + kInter);
    // 0.5 / 0.02 = 25 frames at the least; the upper bound leaves two more for the notice to be
    // delivered.
    EXPECT_GE(waited, 25) << "0.5 s of frames of 0.02 s";
    EXPECT_LE(waited, 27);
    EXPECT_TRUE(net->IsInterstitialReady(kInter));
    net->LoadInterstitial(kInter);  // already loaded: nothing new
    // 40 frames are 0.8 s, longer than the 0.5 s a load takes, so a second load would have been
    // announced by now.
    Frames(40);
    EXPECT_EQ(notices.size(), 1u);

    // The same seed gives the same fills, on every standard library.
    auto outcomes = [this](const std::string& settings) {
        // Each run starts from a fresh engine and a new network, so the random sequence and the
        // script begin again from their first entry.
        Engine::Reset();
        notices.clear();
        Make(settings);
        std::string seen;
        for (int i = 0; i < 12; ++i) {
            net->LoadRewardedAd(kVideo);
            Frames(4);
            seen += net->IsRewardedAdReady(kVideo) ? 'F' : '-';
            // A loaded ad has to be shown and closed before the next round, otherwise the unit
            // would stay ready and the rounds after it would record the same ad instead of a new
            // draw.
            if (net->IsRewardedAdReady(kVideo)) {
                net->ShowRewardedAd(kVideo);
                Frames(1);
                net->CloseShowing();
                Frames(1);
            }
        }
        return seen;
    };
    const std::string a = outcomes("load=0,fill=0.5,seed=7");
    EXPECT_EQ(a, outcomes("load=0,fill=0.5,seed=7"));
    EXPECT_NE(a.find('F'), std::string::npos);
    EXPECT_NE(a.find('-'), std::string::npos);
    EXPECT_EQ(outcomes("load=0,fill=0"), "------------");
    // The script decides the first two loads, then fill=1 takes over: two dashes and ten fills
    // make the twelve rounds.
    EXPECT_EQ(outcomes("load=0,fill=1,script=nofill+nofill"), "--FFFFFFFFFF");
}

TEST_F(NetworkTest, AFullScreenAdPausesSilencesAndTakesEveryTap) {
    Make("load=0.1,fill=1,closeAfter=3,ecpmInterstitial=8");
    // The game under it: a button in the middle of the screen, a component that hears pauses,
    // and a sound.
    Screen::Set(1080, 1920, 440);
    GameObject* hud = GameObject::Create("hud");
    auto* canvas = hud->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    GameObject* under = GameObject::Create("under", &hud->transform);
    // Stretched over a canvas of the screen's own size, the button lies under every point,
    // including the centre at 540, 960 that the taps use.
    under->AddComponent<RectTransform>()->Stretch();
    auto* face = under->AddComponent<Image>();
    auto* button = under->AddComponent<Button>();
    button->targetGraphic = face;
    int clicks = 0;
    button->AddListener([&] { ++clicks; });
    // Records each pause notice in order, so the test can demand exactly one `true` on show and
    // one `false` on close, with no repeats.
    struct PauseEar : Component {
        std::vector<bool> heard;
        void OnApplicationPause(bool p) override { heard.push_back(p); }
    };
    auto* ear = GameObject::Create("ear")->AddComponent<PauseEar>();
    struct Device : IAudioDevice {
        int played = 0;
        void PlayOneShot(const AudioClip&, float) override { ++played; }
    } device;
    Audio::SetDevice(&device);
    AudioClip clip{"beep", 100, {3277}};
    // Press and release go in separate ticks, so the button sees a press on one frame and its
    // release on the next.
    auto tap = [](float x, float y) {
        Input::QueuePointer(Input::EventType::Down, x, y);
        Engine::Tick(0.02f);
        Input::QueuePointer(Input::EventType::Up, x, y);
        Engine::Tick(0.02f);
    };

    net->LoadInterstitial(kInter);
    ASSERT_GE(FramesUntil(std::string("loaded ") + kInter), 0);
    tap(540, 960);
    EXPECT_EQ(clicks, 1) << "before the advertisement the game takes the tap";

    net->ShowInterstitial(kInter);
    const double gameTime = Time::time;
    // Pause and time scale change inside the show call itself, so not even one more frame of the
    // game runs; only the "shown" notice waits for a later frame.
    EXPECT_EQ(Time::timeScale, 0);
    EXPECT_EQ(ear->heard, std::vector<bool>{true});
    ASSERT_GE(FramesUntil(std::string("shown ") + kInter), 0);
    EXPECT_EQ(revenue.back(), 0.008) << "eCPM 8 is 0.008 dollars an impression";
    // FramesUntil stopped at the first frame that held "shown", so finding "paid" already last
    // means both notices came on the same frame, in that order.
    EXPECT_EQ(notices.back(), std::string("paid ") + kInter + " interstitial HouseAds");
    AudioSource source;
    source.PlayOneShot(&clip);
    EXPECT_EQ(device.played, 0) << "silent under the advertisement";
    tap(540, 960);
    EXPECT_EQ(clicks, 1) << "the tap reached the advertisement only";
    Mobkit::HouseAdScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->btnClose, nullptr);
    Frames(2);
    EXPECT_FALSE(screen->btnClose->activeSelf()) << "no way out for the first seconds";
    // Only a few frames of 0.02 s have passed, so a little under 3 s remain and the countdown
    // rounds up to 3.
    EXPECT_EQ(screen->textCountdown->text, "Close in 3");
    // These frames run with the time scale at 0, so the countdown has to use unscaled time or the
    // close button would never appear.
    Frames(150);  // 3 s of real time
    EXPECT_TRUE(screen->btnClose->activeSelf());
    EXPECT_EQ(Time::time, gameTime) << "game time stood still";
    // The player presses the close button where it is drawn.
    const Rect r = screen->btnClose->GetComponent<RectTransform>()->ScreenRect();
    tap(r.Center().x, r.Center().y);
    EXPECT_EQ(net->showing(), nullptr);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(ear->heard, (std::vector<bool>{true, false}));
    ASSERT_GE(FramesUntil(std::string("hidden ") + kInter, 3), 0);
    source.PlayOneShot(&clip);
    // Exactly one: the sound asked for under the advertisement was dropped, not kept back to play
    // after it.
    EXPECT_EQ(device.played, 1);
    tap(540, 960);
    EXPECT_EQ(clicks, 2);
    // The device is a local of this test, so the audio system must let go of its address before it
    // goes out of scope.
    Audio::SetDevice(nullptr);
}

TEST_F(NetworkTest, TheRewardedVideoCountsDownAndPaysOnlyAtItsEnd) {
    Make("load=0,fill=1,video=2");
    auto show = [this] {
        // Without this, the "loaded" notice of the round before would end the wait at once.
        notices.clear();
        net->LoadRewardedAd(kVideo);
        EXPECT_GE(FramesUntil(std::string("loaded ") + kVideo), 0);
        net->ShowRewardedAd(kVideo);
        Frames(1);
        return Screen();
    };
    Mobkit::HouseAdScreen* screen = show();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->textCountdown->text, "Reward in 2");
    EXPECT_TRUE(screen->btnClose->activeSelf()) << "a video can be closed at any time";
    // One frame has run since the show, so 61 frames make 1.22 s; 0.78 s of the 2 s remain and
    // round up to 1.
    Frames(60);
    EXPECT_EQ(screen->textCountdown->text, "Reward in 1");
    screen->OnClickClose();  // before the end
    Frames(3);
    // The whole list is compared, which proves there was no reward. The impression is still paid,
    // because revenue follows the display and not the end of the video.
    EXPECT_EQ(notices,
              (std::vector<std::string>{std::string("loaded ") + kVideo, std::string("shown ") + kVideo,
                                        std::string("paid ") + kVideo + " rewarded HouseAds",
                                        std::string("hidden ") + kVideo}));

    screen = show();
    // 111 frames in all, 2.22 s, are past the video's 2 s.
    Frames(110);
    EXPECT_TRUE(screen->rewardGranted);
    EXPECT_TRUE(screen->rewardEarned->activeSelf());
    Frames(2);
    EXPECT_EQ(notices.back(), std::string("reward ") + kVideo)
        << "the reward comes at the end, still on screen";
    screen->OnClickClose();
    Frames(2);
    EXPECT_EQ(notices.back(), std::string("hidden ") + kVideo);

    // Held back: the reward notice follows the close notice.
    screen = show();
    net->holdRewardUntilClose = true;
    Frames(110);
    screen->OnClickClose();
    Frames(2);
    ASSERT_GE(notices.size(), 2u);
    EXPECT_EQ(notices[notices.size() - 2], std::string("hidden ") + kVideo);
    EXPECT_EQ(notices.back(), std::string("reward ") + kVideo);
    EXPECT_EQ(frames[frames.size() - 2], frames.back()) << "on the same frame, before any decision";
}

TEST_F(NetworkTest, ScriptedFailuresAndShowingWhatIsNotLoaded) {
    Make("load=0,fill=1,script=nofill+displayfail");
    net->LoadInterstitial(kInter);
    EXPECT_GE(FramesUntil(std::string("nofill ") + kInter), 0);
    // This failure comes from having nothing loaded and leaves the scripted displayfail in place:
    // the show further down, with an ad ready, still fails.
    net->ShowInterstitial(kInter);
    EXPECT_GE(FramesUntil(std::string("displayfail ") + kInter), 0) << "nothing loaded to show";
    // The displayfail above would otherwise satisfy the later wait before the scripted one
    // arrives.
    notices.clear();
    net->LoadInterstitial(kInter);
    EXPECT_GE(FramesUntil(std::string("loaded ") + kInter), 0);
    net->ShowInterstitial(kInter);
    EXPECT_EQ(net->showing(), nullptr);
    EXPECT_GE(FramesUntil(std::string("displayfail ") + kInter), 0);
    EXPECT_EQ(Time::timeScale, 1);
    // A failed show uses the ad up, so the unit must be loaded again.
    EXPECT_FALSE(net->IsInterstitialReady(kInter));
}

TEST_F(NetworkTest, WithoutAKeyNothingStartsAndOneLineSaysSo) {
    // Must exist before Make, since the line it counts is logged during initialisation.
    LogCapture log;
    Make("load=0,fill=1", "");
    // A second attempt must not log the line again.
    net->InitializeSdk();
    EXPECT_EQ(log.Count("no SDK key is set"), 1);
    EXPECT_FALSE(net->started());
    net->LoadInterstitial(kInter);
    net->CreateBanner("b", Mobkit::IAdSdk::BannerSpot::BottomCenter);
    net->ShowBanner("b");
    Frames(30);
    EXPECT_TRUE(notices.empty());
    EXPECT_FALSE(net->IsInterstitialReady(kInter));
    EXPECT_EQ(net->BannerHeightPixels(), 0);
    for (const std::string& line : log.lines) EXPECT_EQ(line.find("Tb8Rk"), std::string::npos);
}

TEST_F(NetworkTest, TheBannerIsAStripAtTheBottomOfTheSafeArea) {
    Screen::Set(1080, 2340, 440);
    Screen::SetSafeArea({0, 60, 1080, 2200});
    Make("load=0.2,fill=1,ecpmBanner=0.6,bannerRefresh=30");
    net->CreateBanner("b", Mobkit::IAdSdk::BannerSpot::BottomCenter);
    net->SetBannerWidth("b", 320);
    net->ShowBanner("b");
    // 50 units at 440 dpi, with 160 dpi as one pixel per unit, give 137.5 pixels. The height is
    // reported before any ad is there, so a layout that leaves room for it need not jump when the
    // ad arrives.
    EXPECT_FLOAT_EQ(net->BannerHeightPixels(), 50 * 440 / 160.0f) << "kept while it loads";
    EXPECT_FALSE(net->bannerVisible());
    ASSERT_GE(FramesUntil("paid b banner HouseAds"), 0);
    EXPECT_TRUE(net->bannerVisible());
    EXPECT_NEAR(revenue.back(), 0.0006, 1e-12);
    GameObject* strip = GameObject::Find("strip");
    ASSERT_NE(strip, nullptr);
    Frames(1);
    const Rect r = strip->GetComponent<RectTransform>()->ScreenRect();
    // 320 units become 880 pixels, which centred on 1080 run from x = 100 to 980.
    EXPECT_NEAR(r.width, 320 * 440 / 160.0f, 0.5f);
    EXPECT_NEAR(r.height, 50 * 440 / 160.0f, 0.5f);
    EXPECT_NEAR(r.y, 60, 0.5f) << "on the safe area's bottom edge";
    EXPECT_NEAR(r.Center().x, 540, 0.5f);
    net->HideBanner("b");
    EXPECT_FALSE(strip->activeInHierarchy());
    EXPECT_EQ(net->BannerHeightPixels(), 0);
}

TEST(AdNetworkSettingsTest, BadValuesAreRefusedAndTheRestApply) {
    AdNetworkSettings s;
    std::string problems;
    s.Apply("load=2,fill=1.5,ecpm=-1,script=nofill+maybe,video=7,color=red", "--ads", problems);
    EXPECT_EQ(s.loadSeconds, 2);
    EXPECT_EQ(s.fill, 0.9) << "kept";
    EXPECT_EQ(s.ecpmBanner, 0.6);
    // One unknown word refuses the whole script; the valid "nofill" before it is not kept either.
    EXPECT_TRUE(s.script.empty());
    // Entries after a refused one are still read.
    EXPECT_EQ(s.rewardedSeconds, 7);
    for (const char* word : {"fill \"1.5\" refused", "ecpm \"-1\" refused", "script \"nofill+maybe\" refused",
                             "unknown key \"color\""})
        EXPECT_NE(problems.find(word), std::string::npos) << problems;
    problems.clear();
    // The same settings also come as a JSON object, applied over the values already held: fill
    // goes from 0.9 to 0.25.
    s.Apply(R"({"fill":0.25,"script":"displayfail"})", "file", problems);
    EXPECT_EQ(problems, "");
    EXPECT_EQ(s.fill, 0.25);
    ASSERT_EQ(s.script.size(), 1u);
}

}  // namespace

// On a phone the countdown stands beside the close button, whole and on screen, for both kinds.
TEST_F(NetworkTest, TheCountdownIsNeverUnderTheCloseButton) {
    Screen::Set(1080, 2340, 440);
    Make("load=0,fill=1,video=15,closeAfter=5");
    for (const bool rewarded : {true, false}) {
        SCOPED_TRACE(rewarded ? "rewarded" : "interstitial");
        notices.clear();
        const char* unit = rewarded ? kVideo : kInter;
        if (rewarded)
            net->LoadRewardedAd(unit);
        else
            net->LoadInterstitial(unit);
        ASSERT_GE(FramesUntil(std::string("loaded ") + unit), 0);
        if (rewarded)
            net->ShowRewardedAd(unit);
        else
            net->ShowInterstitial(unit);
        Frames(1);
        Mobkit::HouseAdScreen* screen = Screen();
        ASSERT_NE(screen, nullptr);
        const bool closeShown = screen->btnClose->activeSelf();
        // An interstitial hides its button for the first 5 s. Switching it on lets both kinds be
        // measured alike, and the earlier state is put back afterwards so the screen goes on as it
        // was.
        screen->btnClose->SetActive(true);  // where it stands once it may be pressed
        const Rect text = screen->textCountdown->GetComponent<RectTransform>()->ScreenRect();
        const Rect close = screen->btnClose->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LE(text.x + text.width, close.x) << "the countdown runs under the close button";
        EXPECT_GE(text.x, 0);
        EXPECT_LE(text.y + text.height, 2340);
        // Together with the next check this means the two vertical spans overlap, so the text is
        // beside the button and not above or below it.
        EXPECT_GT(text.y + text.height, close.y) << "level with the button";
        EXPECT_LT(text.y, close.y + close.height);
        screen->btnClose->SetActive(closeShown);
        // 300 frames are 6 s, past closeAfter=5; a rewarded video may be closed right away.
        Frames(rewarded ? 1 : 300);
        screen->OnClickClose();
        ASSERT_GE(FramesUntil(std::string("hidden ") + unit, 10), 0);
    }
}
