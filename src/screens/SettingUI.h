// The settings popup: one switch that turns every sound of the game on or off. A fresh copy
// opens from the HUD's settings button and flies back into it when closed.
#pragma once
#include "engine/Component.h"
#include "engine/GameObject.h"

class SettingUI : public Component {
public:
    static inline SettingUI* instance = nullptr;

    GameObject* soundOnState = nullptr;   // shown while sound is on
    GameObject* soundOffState = nullptr;  // shown while sound is off

    static constexpr float kTweenSeconds = 0.3f;

    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

    void OnClickSwitchSound();
    void UpdateSoundUI();
    void Close();
};
