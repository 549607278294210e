#pragma once
#include "engine/Component.h"

class GameObject;
class Transform;

// DEVELOPER SHORTCUT, NOT GAME UI (--dev-shortcuts 1, over the HUD): free level-1 units for the
// next empty slot, the fight, and after the end of a battle "next level" or "retry" — only what
// the battle itself offers, no prices, no ads, so a level can be reached quickly by hand.
class DevShortcuts : public Component {
public:
    GameObject* endPanel = nullptr;  // shown once the battle has ended

    // Builds the panel at the bottom of `canvas` (the screen canvas): the preparation buttons
    // under `prepareGroup` (hidden by the fight button) and the end buttons.
    static DevShortcuts* Build(Transform* canvas, Transform* prepareGroup);

    void Update() override;
    void OnClickDino();
    void OnClickCharacter();
    void OnClickFight();
    void OnClickNext();
};
