// The settings popup: a switch that turns every sound of the game on or off, and one that
// lets the player say no to analytics. A fresh copy
// opens from the HUD's settings button and flies back into it when closed.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

class SettingUI : public Component {
public:
    static inline SettingUI* instance = nullptr;

    GameObject* soundOnState = nullptr;      // shown while sound is on
    GameObject* soundOffState = nullptr;     // shown while sound is off
    GameObject* analyticsOnState = nullptr;  // shown while analytics events are recorded
    GameObject* analyticsOffState = nullptr;

    static constexpr float kTweenSeconds = 0.3f;

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

    void OnClickSwitchSound();
    void UpdateSoundUI();
    // The player's say over analytics: off, nothing more is recorded or sent (stored).
    void OnClickSwitchAnalytics();
    void UpdateAnalyticsUI();
    void Close();
};
