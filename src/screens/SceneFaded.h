// The loading screen: shows its overlay at start-up, waits for the tunables, opens the game
// scene and fades the overlay out once that scene is loaded. The ads manager borrows the same
// overlay as its waiting screen.
#pragma once
#include <memory>
#include <string>

#include "engine/AnimationCurve.h"
#include "engine/Component.h"

class CanvasGroup;

class SceneFaded : public Component {
public:
    static constexpr const char* kGameScene = "GamePlay";
    static constexpr float kFadeSeconds = 0.5f;

    static inline SceneFaded* instance = nullptr;
    GameObject* loadingUI = nullptr;
    CanvasGroup* canvasGroup = nullptr;
    AnimationCurve fadeCurve = AnimationCurve::EaseInOut(0, 1, 1, 0);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ShowOverlay();
    void HideOverlay();
    void OnSceneLoaded(const std::string& scene);

    // Loads are counted so a test or the start-up timing can tell the fade ran.
    int fadesDone() const { return fadesDone_; }

private:
    Routine CLoadScene(std::string scene);
    Routine FadeIn();
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int fadesDone_ = 0;
};
