#pragma once
#include "engine/Component.h"

class Animator;

// Poser of a HUD button's attention clip: while its animator plays "Pulse" the button swells
// and settles back; in any other state it keeps its size.
class ButtonPulse : public Component {
public:
    static constexpr const char* kState = "Pulse";
    static constexpr float kLength = 0.45f;
    static constexpr float kSwell = 0.22f;

    Animator* anim = nullptr;

    // Adds the animator (default clip "Pulse", played once) and the poser to a button.
    static Animator* AddTo(class GameObject* button);
    void LateUpdate() override;
};
