// The start-up of the game as a device runs it: the start hook, the services' check, the
// tunables holder and the loading screen, then "GamePlay" and the fade.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/BootScene.h"
#include "content/GameScenes.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine_test_util.h"
#include "mobkit/AdsManager.h"
#include "mobkit/Runner.h"
#include "prefs_test_util.h"
#include "records/RemoteConfig.h"
#include "remoteconfig/ServicesBootstrap.h"
#include "screens/SceneFaded.h"

namespace {

class StartupTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Set(1080, 2340, 440);
        previousHttp_ = Http::SetClient(nullptr);  // no online services: loading ends as "not ready"
        GameScenes::RegisterAll();
    }
    void TearDown() override {
        EngineTest::TearDown();
        Http::SetClient(std::move(previousHttp_));
    }
    void Boot() {
        Mobkit::Runner::Run();
        SceneManager::LoadScene(GameScenes::FirstScene());
    }
    ScopedMemoryPrefs prefs_;
    std::unique_ptr<IHttpClient> previousHttp_;
};

TEST_F(StartupTest, TheHookTheCheckTheTunablesThenGamePlayAndTheFade) {
    std::vector<std::string> order;
    RemoteConfigSDK::AddOnLoaded([&] {
        order.push_back("loaded");
        EXPECT_EQ(SceneManager::activeSceneName(), BootScene::kSceneName);
        EXPECT_FALSE(RemoteConfig::instance->configLvDesign.liLvData.empty()) << "parsed before the notice";
    });
    Mobkit::Runner::Run();
    GameObject* adsHost = GameObject::Find(Mobkit::Runner::kAdsManagerName);
    ASSERT_NE(adsHost, nullptr) << "created before the first scene";
    auto* ads = adsHost->GetComponent<Mobkit::AdsManager>();
    ASSERT_NE(ads, nullptr);
    SceneManager::LoadScene(GameScenes::FirstScene());

    ASSERT_NE(ServicesBootstrap::instance, nullptr);
    ASSERT_NE(SceneFaded::instance, nullptr);
    SceneFaded& faded = *SceneFaded::instance;
    ServicesBootstrap::instance->AddOnInitialized([&](bool ready) { order.push_back(ready ? "ready" : "not ready"); });

    Frames(1);  // first frame: the check starts, the holder waits, the overlay shows
    EXPECT_TRUE(faded.loadingUI->activeSelf());
    EXPECT_EQ(faded.canvasGroup->alpha, 1.0f);
    EXPECT_EQ(ServicesBootstrap::status(), ServicesStatus::INIT) << "the check answers on a later frame";
    EXPECT_FALSE(RemoteConfig::instance->IsLoaded());
    EXPECT_FALSE(ads->initialized);

    for (int i = 0; i < 10 && SceneManager::activeSceneName() != "GamePlay"; ++i) Frames(1);
    EXPECT_EQ(SceneManager::activeSceneName(), "GamePlay");
    EXPECT_EQ(ServicesBootstrap::status(), ServicesStatus::FAILED);
    EXPECT_EQ(order, (std::vector<std::string>{"not ready", "loaded"}));
    EXPECT_TRUE(ads->initialized) << "the ads manager starts on the loaded notice";
    // What outlives the start-up scene.
    EXPECT_EQ(GameObject::Find(Mobkit::Runner::kAdsManagerName), adsHost);
    EXPECT_NE(RemoteConfig::instance, nullptr);
    EXPECT_EQ(SceneFaded::instance, &faded);
    EXPECT_NE(ServicesBootstrap::instance, nullptr);
    EXPECT_TRUE(faded.loadingUI->activeSelf()) << "the overlay covers the scene until it fades";

    Frames(30);  // 0.6 s
    EXPECT_FALSE(faded.loadingUI->activeSelf());
    EXPECT_EQ(faded.canvasGroup->alpha, 0.0f);
    EXPECT_EQ(faded.fadesDone(), 1);
    EXPECT_EQ(order.size(), 2u) << "each notice once";
}

// Every start-up frame is the loading screen drawn again (at full size on a phone): with no
// remote address the services' check answers at the start of the second frame, which ends the
// loading before the loading screen's poll of that frame, and the game scene loaded over a
// frame is the third. (With the answer at the end of the second frame it was the fourth.)
TEST_F(StartupTest, WithoutARemoteAddressTheGameSceneIsTheThirdFrame) {
    Boot();
    int frames = 0;
    while (SceneManager::activeSceneName() != "GamePlay" && frames < 20) {
        Frames(1);
        ++frames;
        if (frames == 1) {
            EXPECT_EQ(ServicesBootstrap::status(), ServicesStatus::INIT) << "never the asking frame";
        }
    }
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(ServicesBootstrap::status(), ServicesStatus::FAILED);
}

TEST_F(StartupTest, TheFadeFollowsTheCurveAndEndsAFrameAfterHalfASecond) {
    Boot();
    SceneFaded& faded = *SceneFaded::instance;
    faded.fadeCurve = AnimationCurve::Linear(0, 1, 1, 0);
    for (int i = 0; i < 20 && SceneManager::activeSceneName() != "GamePlay"; ++i) Frames(1);
    ASSERT_EQ(SceneManager::activeSceneName(), "GamePlay");
    // The fade took its first step in the load's own frame (0.02 s); then frames of 0.1 s.
    EXPECT_NEAR(faded.canvasGroup->alpha, 0.96f, 1e-4f);
    const float expected[] = {0.76f, 0.56f, 0.36f, 0.16f, 0.0f};  // the last at t = 0.52, still shown
    for (float alpha : expected) {
        Frames(1, 0.1f);
        EXPECT_NEAR(faded.canvasGroup->alpha, alpha, 1e-4f);
        EXPECT_TRUE(faded.loadingUI->activeSelf());
    }
    Frames(1, 0.1f);
    EXPECT_FALSE(faded.loadingUI->activeSelf());
    EXPECT_EQ(faded.canvasGroup->alpha, 0.0f);
}

TEST_F(StartupTest, TheAdsManagerBorrowsTheOverlay) {
    Boot();
    Frames(40);
    SceneFaded& faded = *SceneFaded::instance;
    ASSERT_FALSE(faded.loadingUI->activeSelf());
    faded.ShowOverlay();
    EXPECT_TRUE(faded.loadingUI->activeSelf());
    EXPECT_EQ(faded.canvasGroup->alpha, 1.0f);
    faded.canvasGroup->alpha = 0.3f;
    faded.HideOverlay();
    EXPECT_FALSE(faded.loadingUI->activeSelf());
    EXPECT_EQ(faded.canvasGroup->alpha, 0.3f) << "hiding leaves the opacity";
}

TEST_F(StartupTest, TunablesAlreadyLoadedOpenTheGameSceneFromTheSameFrame) {
    Boot();
    Frames(40);
    ASSERT_EQ(SceneManager::activeSceneName(), "GamePlay");
    // A second loading screen, as a reloaded start-up scene would bring, finds the holder loaded.
    GameObject* again = GameObject::Create("again");
    Engine::BeginBuild();
    auto* second = again->AddComponent<SceneFaded>();
    Engine::EndBuild();
    int loads = 0;
    SceneManager::AddSceneLoadedListener([&](const std::string&) { ++loads; });
    Frames(1);  // Start: the test finds it loaded at once and asks for the scene
    Frames(1);  // the asynchronous load completes at the end of the next frame
    EXPECT_EQ(loads, 1);
    (void)second;
}

TEST_F(StartupTest, ASecondBootstrapDestroysItselfAndTheCheckRunsOnce) {
    GameObject* a = GameObject::Create("a");
    auto* first = a->AddComponent<ServicesBootstrap>();
    GameObject* b = GameObject::Create("b");
    b->AddComponent<ServicesBootstrap>();
    EXPECT_EQ(ServicesBootstrap::instance, first);
    std::vector<bool> calls;
    first->AddOnInitialized([&](bool ok) { calls.push_back(ok); });
    first->AddOnInitialized([&](bool ok) { calls.push_back(!ok); });
    Frames(5);
    EXPECT_EQ(calls, (std::vector<bool>{false, true})) << "both subscribers, once, in order";
    std::vector<ServicesBootstrap*> alive;
    Engine::FindObjectsOfType(alive, true);
    EXPECT_EQ(alive, std::vector<ServicesBootstrap*>{first});
}

}  // namespace
