/*
 * Holds the overlay up until a scene has loaded, then fades it. Start registers the load listener
 * before it starts CLoadScene, so the load requested there reaches OnSceneLoaded and starts
 * FadeIn. The listener answers any later scene load the same way.
 */
#include "screens/SceneFaded.h"

#include "engine/GameObject.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "mobkit/AdsManager.h"
#include "records/RemoteConfig.h"

void SceneFaded::Awake() {
    instance = this;
    Mobkit::AdsManager::waitingOverlay = [this](bool shown) { shown ? ShowOverlay() : HideOverlay(); };
}

void SceneFaded::Start() {
    // Kept for the component's whole life; the engine's list has no removal, so the handler
    // checks that we are still here.
    SceneManager::AddSceneLoadedListener([this, alive = alive_](const std::string& scene) {
        if (*alive) OnSceneLoaded(scene);
    });
    StartCoroutine(CLoadScene(kGameScene));
}

void SceneFaded::OnDestroy() {
    *alive_ = false;
    // A newer instance that has run Awake keeps its own pointer and ads hook.
    if (instance != this) return;
    instance = nullptr;
    Mobkit::AdsManager::waitingOverlay = nullptr;
}

void SceneFaded::ShowOverlay() {
    if (loadingUI) loadingUI->SetActive(true);
    if (canvasGroup) canvasGroup->alpha = 1;
}

void SceneFaded::HideOverlay() {
    if (loadingUI) loadingUI->SetActive(false);
}

void SceneFaded::OnSceneLoaded(const std::string&) {
    StartCoroutine(FadeIn());
}

Routine SceneFaded::CLoadScene(std::string scene) {
    ShowOverlay();
    while (!(RemoteConfig::instance && RemoteConfig::instance->IsLoaded())) co_await NextFrame{};
    SceneManager::LoadSceneAsync(scene);
}

Routine SceneFaded::FadeIn() {
    float t = 0;
    while (true) {
        t += Time::deltaTime;
        // The curve is read at the elapsed share of the fade: 0.25 s in, at 0.5. Testing the end
        // after the yield leaves the last value up for a frame.
        if (canvasGroup) canvasGroup->alpha = fadeCurve.Evaluate(t / kFadeSeconds);
        co_await NextFrame{};
        if (t >= kFadeSeconds) break;
    }
    if (canvasGroup) canvasGroup->alpha = 0;
    HideOverlay();
    ++fadesDone_;
}
