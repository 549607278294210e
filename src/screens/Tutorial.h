// The three-step tutorial of the first two levels.
//
// FOR NOW ONLY WHAT THE BATTLE READS: CheckTutorial reads the stored step into tutorialStep
// (the dinosaurs' softer bites depend on it). The panels, hands, shop-button choices and the
// step routines come with the tutorial screen.
#pragma once
#include <cstdint>

#include "engine/Component.h"

class Tutorial : public Component {
public:
    static inline Tutorial* instance = nullptr;

    int32_t tutorialStep = 0;  // the stored step as read at the last check

    void Awake() override { instance = this; }
    void OnDestroy() override;
    void CheckTutorial();
};
