/*
 * Runs the popup from its opening flight to its own destruction. It keeps no copy of either
 * switch: sound is held by GlobalConfig and analytics by EventPipeline. A click changes the
 * owner's value, then the matching update method reads it back and shows one of two state objects.
 */
#include "screens/SettingUI.h"

#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "mobkit/EventPipeline.h"
#include "progress/GlobalConfig.h"
#include "screens/PopupMotion.h"
#include "screens/SoundManager.h"
#include "screens/UIController.h"

namespace {
Transform* SettingIcon() {
    return UIController::instance ? UIController::instance->settingIcon : nullptr;
}
}  // namespace

void SettingUI::OnDestroy() {
    // A newer popup may already have taken the pointer in its Awake.
    if (instance == this) instance = nullptr;
}

void SettingUI::Start() {
    UpdateSoundUI();
    UpdateAnalyticsUI();
    if (auto* rt = GetComponent<RectTransform>()) PopupMotion::FlyFrom(rt, SettingIcon(), kTweenSeconds);
    // Set before the tween starts, so the popup grows from nothing.
    transform()->SetLocalScale(Vec3::Zero());
    Tween::Scale(transform(), Vec3::One(), kTweenSeconds);
}

void SettingUI::OnClickSwitchSound() {
    GlobalConfig* progress = GlobalConfig::instance;
    if (progress->isTurnOnSound)
        progress->TurnOffSound();
    else
        progress->TurnOnSound();
    UpdateSoundUI();
    // Heard only when the switch has just turned sound on.
    if (SoundManager::instance) SoundManager::instance->PlayButton();
}

void SettingUI::UpdateSoundUI() {
    // The state objects are optional, but GlobalConfig must exist by the time Start runs.
    const bool on = GlobalConfig::instance->isTurnOnSound;
    if (soundOnState) soundOnState->SetActive(on);
    if (soundOffState) soundOffState->SetActive(!on);
}

void SettingUI::OnClickSwitchAnalytics() {
    Mobkit::EventPipeline::SetEnabled(!Mobkit::EventPipeline::IsEnabled());
    UpdateAnalyticsUI();
    // This click obeys the sound switch alone, whichever way analytics was just turned.
    if (SoundManager::instance) SoundManager::instance->PlayButton();
}

void SettingUI::UpdateAnalyticsUI() {
    const bool on = Mobkit::EventPipeline::IsEnabled();
    if (analyticsOnState) analyticsOnState->SetActive(on);
    if (analyticsOffState) analyticsOffState->SetActive(!on);
}

void SettingUI::Close() {
    // A press during the opening flight takes over from it.
    Tween::KillTarget(transform());
    if (auto* rt = GetComponent<RectTransform>()) PopupMotion::FlyTo(rt, SettingIcon(), kTweenSeconds);
    GameObject* popup = gameObject;
    // The object must outlast the 0.3 s shrink, so it is destroyed on completion. The callback
    // holds the object's pointer and not this component.
    Tween::Scale(transform(), Vec3::Zero(), kTweenSeconds).OnComplete([popup] {
        GameObject::Destroy(popup);
    });
    if (SoundManager::instance) SoundManager::instance->PlayButton();
}
