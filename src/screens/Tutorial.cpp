#include "screens/Tutorial.h"

#include "battle/BattleManager.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "progress/GameDefine.h"
#include "progress/GlobalConfig.h"
#include "screens/UIController.h"

namespace {
void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

// A press of the primary pointer that begins in this frame, anywhere on the screen.
bool Touched() {
    return Input::GetMouseButtonDown(0);
}

void Store(int32_t step) {
    PlayerPrefs::SetInt(GameDefine::tutorial_step, step);
}

// The one shop button a step leaves; the other three go.
void LeaveOnly(const GameObject* keep) {
    UIController* ui = UIController::instance;
    if (!ui) return;
    for (GameObject* b : {ui->btnSpawnCharCoin, ui->btnSpawnCharAds, ui->btnSpawnDinoCoin, ui->btnSpawnDinoAds})
        SetShown(b, b == keep);
}
}  // namespace

void Tutorial::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (BattleScreens::tutorial == this) BattleScreens::tutorial = nullptr;
}

void Tutorial::DisableUITut() {
    for (GameObject* go : {blockBG, tutStep1, tutStep2, handStep1, handStep2, touchCatcher})
        SetShown(go, false);
}

void Tutorial::CheckTutorial() {
    tutorialStep = PlayerPrefs::GetInt(GameDefine::tutorial_step, 0);
    // A step of the level before must not go on waiting: its touch would hide this one.
    StopAllCoroutines();
    DisableUITut();
    const int32_t lv = GlobalConfig::instance->GetLv();
    UIController* ui = UIController::instance;
    if (tutorialStep == 0 && lv == 0) {
        LeaveOnly(nullptr);
        SetShown(touchCatcher, true);
        StartCoroutine(TutorialStep0());
    } else if (tutorialStep == 1 && lv == 0) {
        LeaveOnly(ui ? ui->btnSpawnCharCoin : nullptr);
        SetShown(blockBG, true);
        SetShown(handStep1, true);
        StartCoroutine(TutorialStep1());
    } else if (tutorialStep == 2 && lv == 1) {
        LeaveOnly(ui ? ui->btnSpawnDinoCoin : nullptr);
        SetShown(blockBG, true);
        SetShown(handStep2, true);
        StartCoroutine(TutorialStep2());
    }
}

Routine Tutorial::TutorialStep0() {
    while (!Touched()) co_await NextFrame{};
    Store(1);
    // The warrior step follows on this same level, once the finger is off the screen, so a
    // player who wins the first level has still been shown the purchase.
    while (Input::pointerDown()) co_await NextFrame{};
    SetShown(touchCatcher, false);
    const BattleManager* bm = BattleManager::instance;
    if (bm && bm->state == G_STATE::PREPARE) Invoke([this] { CheckTutorial(); }, 0);
}

Routine Tutorial::TutorialStep1() {
    return CStep(tutStep1, 2);
}

Routine Tutorial::TutorialStep2() {
    return CStep(tutStep2, 3);
}

Routine Tutorial::CStep(GameObject* panel, int32_t storeWhenDone) {
    while (!Touched()) co_await NextFrame{};
    DisableUITut();
    co_await Seconds{kPanelDelay};
    SetShown(panel, true);
    while (!Touched()) co_await NextFrame{};
    DisableUITut();
    Store(storeWhenDone);
}
