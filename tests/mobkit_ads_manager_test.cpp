// The ads manager over an SDK the test drives: the pacing rules with the worked example, the
// rewarded flow (shown, waited for under the overlay, retried, replaced by an interstitial,
// nothing), the deferred reward decision, and the adapter's reloads and teardown.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/AdCreatives.h"
#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine_test_util.h"
#include "log_capture.h"
#include "mobkit/AdSdk.h"
#include "mobkit/AdTesting.h"
#include "mobkit/AdsManager.h"
#include "mobkit/AdsServices.h"
#include "mobkit/MediationAds.h"
#include "mobkit_test_sdk.h"
#include "prefs_test_util.h"
#include "progress/GlobalConfig.h"
#include "records/RemoteConfig.h"
#include "screens/SceneFaded.h"

namespace {

using Mobkit::AdsManager;
using mobkit_test::ScriptedSdk;

// Drives the ads manager through a scripted SDK that records each call as text and raises its
// notices only when a test does so. The fixture installs that SDK, builds the configuration and
// the overlay, and lets the tunables load before it adds the manager. Start() then sets the game
// clock and initialises the manager. From there a test asks for an advertisement, raises the
// notices of its life in a chosen order, and reads the recorded calls, the pacing fields and the
// callback counters. Reward decisions fall on a later pass of the loop, so those tests run frames
// before they look.
constexpr const char* kInter = "house-interstitial-1";
constexpr const char* kRewarded = "house-rewarded-1";

class AdsManagerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        auto sdk = std::make_unique<ScriptedSdk>();
        // The plain pointer is taken before Install receives the ownership, and it serves only to
        // drive and inspect the SDK. The local variable hides the member, hence this->.
        this->sdk = sdk.get();
        Mobkit::AdSdk::Install(std::move(sdk));
        Engine::BeginBuild();
        rc = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
        rc->enableRemoteSync = false;
        GameObject::Create("GlobalConfig")->AddComponent<GlobalConfig>();
        // The loading screen's overlay, without the loading screen's own start-up.
        GameObject* fadedHost = GameObject::Create("SceneFaded");
        faded = fadedHost->AddComponent<SceneFaded>();
        faded->SetEnabled(false);
        overlay = GameObject::Create("overlay", &fadedHost->transform, false);
        faded->loadingUI = overlay;
        Engine::EndBuild();
        Frames(8);  // the tunables finish loading
        // Init is not called here, so a test can change the tunables first: the first interstitial
        // time is computed from them during Init.
        ads = GameObject::Create("[AdsManager]")->AddComponent<AdsManager>();
    }
    void SetLevel(int lv) { PlayerPrefs::SetInt("lv", lv); }
    void Start(double at) {
        // The clock must be set before Init, which counts the first delay from it: a start at 5
        // with a delay of 30 gives 35.
        Time::time = at;
        ads->Init();
        // Drops the start-up calls, among them one load of each kind, so that later counts begin
        // at zero.
        sdk->calls.clear();
    }
    // A result screen at game time t.
    bool ResultScreenAt(double t) {
        Time::time = t;
        // Only calls made from here on are searched, so an interstitial shown for an earlier
        // screen can't count for this one.
        const size_t before = sdk->calls.size();
        ads->RequestInterstitialAd(nullptr, nullptr, 1);
        for (size_t i = before; i < sdk->calls.size(); ++i)
            if (sdk->calls[i].rfind("showInterstitial", 0) == 0) return true;
        return false;
    }
    void CloseInterstitialAt(double t) {
        // The time goes first because the close notice sets the next allowed time from it: a close
        // at 55 with a delay of 30 gives 85.
        Time::time = t;
        sdk->onInterstitialHidden.Raise(kInter, sdk->Info(kInter));
    }
    // As a member it is in place before SetUp runs and lasts until after TearDown, so it covers
    // the level index that SetLevel stores.
    ScopedMemoryPrefs prefs_;
    ScriptedSdk* sdk = nullptr;
    RemoteConfig* rc = nullptr;
    SceneFaded* faded = nullptr;
    GameObject* overlay = nullptr;
    AdsManager* ads = nullptr;
};

TEST_F(AdsManagerTest, TheWorkedPacingExample) {
    rc->Ad_DelayBeforeFirstFS = 30;
    rc->Ad_DelayBetweenFS = 30;
    rc->Ad_DelayBetweenRVAndFS = 15;
    rc->Ad_DuzGamesBetweenFS = 3;
    sdk->interstitialReady = true;
    SetLevel(0);
    Start(5);
    EXPECT_FLOAT_EQ(ads->nextAdsTime, 35);
    EXPECT_FALSE(ResultScreenAt(20)) << "the first level is not passed yet";
    // The battle is counted even though the level index bars the advertisement.
    EXPECT_EQ(ads->nextGameCount, 1);
    SetLevel(1);
    EXPECT_TRUE(ResultScreenAt(50)) << "50 > 35";
    CloseInterstitialAt(55);
    EXPECT_FLOAT_EQ(ads->nextAdsTime, 85);
    // The count is back at 0 after a showing, so the next three result screens count 1, 2 and 3.
    EXPECT_EQ(ads->nextGameCount, 0);
    // A showing uses up the loaded interstitial, so it has to be made ready again.
    sdk->interstitialReady = true;
    EXPECT_FALSE(ResultScreenAt(70));
    EXPECT_EQ(ads->nextGameCount, 1);
    EXPECT_FALSE(ResultScreenAt(80));
    EXPECT_EQ(ads->nextGameCount, 2);
    // 84 is still below 85, but this screen brings the count to 3, the value of
    // Ad_DuzGamesBetweenFS. Either the clock or the count is enough once the first level is
    // passed.
    EXPECT_TRUE(ResultScreenAt(84)) << "the third battle, before the time limit";
}

TEST_F(AdsManagerTest, PacingEdges) {
    rc->Ad_DelayBetweenFS = 30;
    rc->Ad_DuzGamesBetweenFS = 3;
    sdk->interstitialReady = true;
    SetLevel(3);
    // Ad_DelayBeforeFirstFS keeps its default here, and the next line relies on 10 plus that delay
    // being 40.
    Start(10);
    EXPECT_FALSE(ResultScreenAt(40)) << "exactly at the clock: the time test is strict";
    // This is only the second counted battle, below the limit of 3, so it is the clock that lets
    // it through.
    EXPECT_TRUE(ResultScreenAt(40.01));

    // Eligible but nothing loaded: a load is asked for, clock and count stay, the next is
    // eligible again.
    CloseInterstitialAt(50);
    // The close at 50 moved the clock to 80, so at 51 and 52 only the count can make the screen
    // eligible.
    ads->nextGameCount = 5;
    sdk->calls.clear();
    EXPECT_FALSE(ResultScreenAt(51));
    EXPECT_EQ(sdk->Count(std::string("loadInterstitial ") + kInter), 1);
    EXPECT_EQ(ads->nextGameCount, 6);
    EXPECT_FLOAT_EQ(ads->nextAdsTime, 80);
    sdk->interstitialReady = true;
    EXPECT_TRUE(ResultScreenAt(52));

    // Level index 0: never, however many battles; the count keeps growing.
    CloseInterstitialAt(60);
    SetLevel(0);
    sdk->interstitialReady = true;
    // The close at 60 set the clock to 90, so both the time and, from the third screen, the count
    // would allow an interstitial. The level index alone holds it back.
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(ResultScreenAt(200 + i));
    EXPECT_EQ(ads->nextGameCount, 5);
    SetLevel(1);
    // The time is deliberately set back to 61, before 90, which leaves the count as the only
    // reason to show.
    EXPECT_TRUE(ResultScreenAt(61)) << "eligible by the count at once";
}

// The rewarded flow, one showing after another, with its reward decided a pass later.
class RewardedTest : public AdsManagerTest {
protected:
    void Ask(bool retry = false) {
        ads->ShowRewardedAd([this] { ++rewards; }, [this] { ++fails; }, 4, Mobkit::LevelDifficulty::Normal,
                            "", retry);
    }
    // Each notice is raised by hand, so a test can repeat one, leave one out or swap the reward
    // and the close.
    void Opened() { sdk->onRewardedDisplayed.Raise(kRewarded, sdk->Info(kRewarded)); }
    void Rewarded() { sdk->onRewardedReceivedReward.Raise(kRewarded, {"coins", 1}, sdk->Info(kRewarded)); }
    void Closed() { sdk->onRewardedHidden.Raise(kRewarded, sdk->Info(kRewarded)); }
    int rewards = 0, fails = 0;
};

TEST_F(RewardedTest, ALoadedVideoPaysOnceForItsRewardAndNothingWhenClosedEarly) {
    Start(1);
    sdk->rewardedReady = true;
    Ask();
    EXPECT_EQ(sdk->Count(std::string("showRewarded ") + kRewarded), 1);
    Opened();
    Rewarded();
    Closed();
    Closed();  // a second close notice for the same showing
    EXPECT_EQ(rewards, 0) << "decided on a later pass of the loop, not inside the notice";
    Frames(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 0);
    Frames(2);
    EXPECT_EQ(rewards, 1) << "one showing pays once";
    // Each close notice asks for the next video and moves the interstitial clock to close + 15.
    EXPECT_EQ(sdk->Count(std::string("loadRewarded ") + kRewarded), 2);
    // The closes happened three frames ago, and a frame is 0.02 s, hence the 0.06 taken off the
    // present time.
    EXPECT_NEAR(ads->nextAdsTime, Time::time - 0.06 + rc->Ad_DelayBetweenRVAndFS, 1e-3);

    // Closed before its end: no reward notice, the failure callback.
    sdk->rewardedReady = true;
    Ask();
    Opened();
    Closed();
    Frames(1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 1);

    // The reward notice just after the close notice, before the decision: still paid.
    sdk->rewardedReady = true;
    Ask();
    Closed();
    Rewarded();
    Frames(1);
    EXPECT_EQ(rewards, 2);

    // A reward notice once the decision has run pays nothing more.
    sdk->rewardedReady = true;
    Ask();
    Closed();
    Frames(1);
    Rewarded();
    Closed();
    Frames(2);
    EXPECT_EQ(rewards, 2);
    // One failure comes from the early close above and one from this showing. The repeated close
    // notice adds none.
    EXPECT_EQ(fails, 2);
}

TEST_F(RewardedTest, NotLoadedItWaitsUnderTheOverlayAndShowsAtTheTestAfterTheLoad) {
    rc->Ad_WaitDuzTime = 10;
    Start(0);
    Time::time = 0;
    Ask();
    EXPECT_TRUE(overlay->activeSelf());
    EXPECT_TRUE(ads->isCaching);
    EXPECT_EQ(sdk->Count(std::string("loadRewarded ") + kRewarded), 1);
    EXPECT_EQ(ads->waitingRoutines(), 1);
    // The load is reported at 1.1 s; the wait tests every 0.2 s.
    Frames(55);
    sdk->rewardedReady = true;
    sdk->onRewardedLoaded.Raise(kRewarded, sdk->Info(kRewarded));
    EXPECT_FALSE(ads->isCaching);
    int framesToShow = 0;
    // The limit of 100 frames, 2 s, makes a show that never comes fail the test instead of hanging
    // it.
    while (sdk->Count(std::string("showRewarded ") + kRewarded) == 0 && framesToShow < 100) {
        Frames(1);
        ++framesToShow;
    }
    EXPECT_NEAR(Time::time, 1.2, 0.011) << "shown at the test at 1.2 s";
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(ads->waitingRoutines(), 0);
}

TEST_F(RewardedTest, NoLoadEndsTheWaitAtTenSecondsThenTheInterstitialPaysOrNothingComes) {
    rc->Ad_WaitDuzTime = 10;
    Start(0);
    Time::time = 0;
    sdk->interstitialReady = true;
    Ask();
    Frames(499);  // 9.98 s
    EXPECT_EQ(ads->waitingRoutines(), 1);
    EXPECT_TRUE(overlay->activeSelf());
    // Twelve more frames reach 10.22 s, enough for the test at 10.0 and also for the one at 10.2,
    // should summed frame times fall just short of ten seconds.
    Frames(12);
    EXPECT_EQ(ads->waitingRoutines(), 0) << "the first test at which 10 s have passed";
    EXPECT_FALSE(overlay->activeSelf());
    EXPECT_EQ(sdk->Count(std::string("showInterstitial ") + kInter), 1) << "the interstitial instead";
    // The first load was asked for when the wait began, the second once it had run out.
    EXPECT_EQ(sdk->Count(std::string("loadRewarded ") + kRewarded), 2) << "and one more video load";
    sdk->onInterstitialHidden.Raise(kInter, sdk->Info(kInter));
    Frames(1);
    EXPECT_EQ(rewards, 1) << "its close pays the reward";

    // Neither loaded on the second attempt: a load of each, no callback ever.
    rc->Ad_WaitDuzTime = 0;
    sdk->calls.clear();
    Ask();
    EXPECT_FALSE(overlay->activeSelf()) << "shown and hidden within the call";
    EXPECT_EQ(ads->waitingRoutines(), 0);
    EXPECT_EQ(sdk->Count(std::string("loadInterstitial ") + kInter), 1);
    Frames(20);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(fails, 0);
}

TEST_F(AdsManagerTest, StartUpBannerAndTheAdaptersReloads) {
    LogCapture log;
    ads->ShowBanner();
    EXPECT_TRUE(sdk->calls.empty()) << "dormant until the configuration has loaded";
    Time::time = 2;
    ads->Init();
    // Set after Init, so it matters only for the banner rebuilt below: any value but 1 picks the
    // fixed width, 320 when the device is no tablet.
    rc->UpdateBannerSize = 0;
    const std::vector<std::string> startUp = {"key",
                                              "initialize",
                                              "createBanner house-banner-1 bottom",
                                              "bannerWidth house-banner-1",
                                              "bannerColour house-banner-1 clear",
                                              std::string("loadInterstitial ") + kInter,
                                              std::string("loadRewarded ") + kRewarded};
    // The full sequence is compared, so the key has to be set before the SDK is initialised, and
    // the banner created before its width and colour are given.
    EXPECT_EQ(sdk->calls, startUp);
    EXPECT_EQ(sdk->key, rc->Duz_SDKKey);
    EXPECT_FALSE(log.Contains("RewardedAd load")) << "the first load writes no line";
    ads->ShowBanner();
    EXPECT_EQ(sdk->calls.back(), "showBanner house-banner-1");
    // A failed banner comes back at the fixed width.
    sdk->onBannerLoadFailed.Raise("house-banner-1", {});
    EXPECT_EQ(sdk->bannerWidth, 320);

    sdk->calls.clear();
    sdk->onInterstitialLoadFailed.Raise(kInter, {});
    sdk->onInterstitialLoadFailed.Raise(kInter, {});
    EXPECT_EQ(sdk->Count(std::string("loadInterstitial ") + kInter), 2) << "again at once, every time";
    sdk->onRewardedLoadFailed.Raise(kRewarded, {});
    EXPECT_EQ(sdk->Count(std::string("loadRewarded ") + kRewarded), 0) << "no retry of a failed video";
    // Unlike a failed load, a failed display does ask for another video, and this later load does
    // write a log line.
    sdk->onRewardedDisplayFailed.Raise(kRewarded, {}, sdk->Info(kRewarded));
    EXPECT_EQ(sdk->Count(std::string("loadRewarded ") + kRewarded), 1);
    EXPECT_TRUE(log.Contains("[MediationAds] RewardedAd load"));

    // The next interstitial is asked for before the manager hears of the close.
    sdk->calls.clear();
    bool loadedFirst = false;
    // The handler looks at the recorded calls at the moment it is raised, so it finds the load
    // only if the adapter asked for it first.
    Mobkit::AdsServices::OnInterstitialAdCloseEvent = [&] {
        loadedFirst = sdk->Count(std::string("loadInterstitial ") + kInter) == 1;
    };
    sdk->onInterstitialHidden.Raise(kInter, sdk->Info(kInter));
    EXPECT_TRUE(loadedFirst);

    // Gone: no notice reaches the adapter any more.
    GameObject::Destroy(ads->gameObject);
    // The destruction is carried out during the next pass. The calls are cleared after it, so that
    // only a reaction to the notice below could leave one.
    Frames(1);
    sdk->calls.clear();
    sdk->onInterstitialLoadFailed.Raise(kInter, {});
    EXPECT_TRUE(sdk->calls.empty());
}

// The developers' test screen, as the dev shortcut opens it, through its own buttons.
TEST_F(AdsManagerTest, TheAdTestingScreenSaysHowEachAdvertisementEnded) {
    AdCreatives::Register();
    Start(1);
    GameObject* screen = Resources::Instantiate(AdCreatives::kAdTestingTemplate);
    ASSERT_NE(screen, nullptr);
    auto* testing = screen->GetComponent<Mobkit::AdTesting>();
    ASSERT_NE(testing, nullptr);
    // Searches the whole tree of the screen for an object named "btn" plus the label and clicks
    // it. A missing button ends only this lambda, not the test around it.
    auto press = [&](const std::string& label) {
        GameObject* found = nullptr;
        std::function<void(Transform*)> walk = [&](Transform* t) {
            if (t->gameObject->name == "btn" + label) found = t->gameObject;
            for (Transform* c : t->children()) walk(c);
        };
        walk(&screen->transform);
        ASSERT_NE(found, nullptr) << label;
        found->GetComponent<Button>()->Click();
    };
    press("SHOW BANNER");
    EXPECT_EQ(sdk->calls.back(), "showBanner house-banner-1");
    press("HIDE BANNER");
    EXPECT_EQ(sdk->calls.back(), "hideBanner house-banner-1");

    sdk->interstitialReady = true;
    press("INTERSTITIAL");
    sdk->onInterstitialHidden.Raise(kInter, sdk->Info(kInter));
    Frames(1);
    EXPECT_EQ(testing->textStatus->text, "Success Inter");

    sdk->rewardedReady = true;
    press("REWARDED");
    EXPECT_EQ(sdk->Count(std::string("showRewarded ") + kRewarded), 1);
    sdk->onRewardedHidden.Raise(kRewarded, sdk->Info(kRewarded));
    // The outcome of a video is settled on a later pass, so the status text is read after a frame.
    Frames(1);
    EXPECT_EQ(testing->textStatus->text, "Failed Reward") << "closed without its reward";
}

TEST_F(AdsManagerTest, InstanceFindsTheManagerOrMakesOneAndASecondGivesWay) {
    EXPECT_EQ(AdsManager::Instance(), ads);
    GameObject::Create("second")->AddComponent<AdsManager>();
    Frames(1);
    EXPECT_EQ(GameObject::Find("second"), nullptr) << "the second destroyed its whole object";
    std::vector<AdsManager*> all;
    Engine::FindObjectsOfType(all, true);
    EXPECT_EQ(all, std::vector<AdsManager*>{ads});
    EXPECT_EQ(AdsManager::Instance(), ads);
    GameObject::Destroy(ads->gameObject);
    Frames(1);
    // With the first manager gone, Instance() has to build one. The name of the object tells a
    // made manager from a found one.
    AdsManager* made = AdsManager::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->gameObject->name, "[PersistentSingleton-AdsManager]");
}

}  // namespace
