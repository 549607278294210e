// The three-step tutorial of the first two levels. The stored step (0 nothing done, 1 first
// touch done, 2 warrior purchase shown, 3 finished) only grows, and only the step routines
// write it; CheckTutorial, run after every lay-out and after the shop's own refresh, picks the
// step the stored value and the level index call for.
#pragma once
#include <cstdint>

#include "battle/BattleScreens.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"

class Tutorial : public Component, public BattleTutorial {
public:
    static inline Tutorial* instance = nullptr;

    GameObject* blockBG = nullptr;  // dims the screen and keeps presses off it, around the pointer
    GameObject* tutStep1 = nullptr;
    GameObject* tutStep2 = nullptr;
    GameObject* handStep1 = nullptr;  // on the buy-character-for-coins button
    GameObject* handStep2 = nullptr;  // on the buy-dinosaur-for-coins button
    int32_t tutorialStep = 0;         // the stored step as read at the last check
    // Invisible, over the whole screen while the first touch is awaited: that touch belongs to
    // the tutorial, so it cannot start the first battle before the warrior purchase is shown.
    GameObject* touchCatcher = nullptr;

    static constexpr float kPanelDelay = 0.25f;

    void Awake() override {
        instance = this;
        BattleScreens::tutorial = this;
    }
    void OnDestroy() override;

    void CheckTutorial() override;
    int32_t TutorialStep() const override { return tutorialStep; }
    void DisableUITut();
    Routine TutorialStep0();
    Routine TutorialStep1();
    Routine TutorialStep2();

private:
    Routine CStep(GameObject* panel, int32_t storeWhenDone);
};
