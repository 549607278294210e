/*
 * Derives the button's scale from its animator's clip time; outside the clip it writes 1 back, so
 * no leftover size remains.
 */
#include "content/ButtonPulse.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

Animator* ButtonPulse::AddTo(GameObject* button) {
    auto* anim = button->AddComponent<Animator>();
    anim->AddState({kState, kLength, false, {}});
    anim->defaultState = kState;
    button->AddComponent<ButtonPulse>()->anim = anim;
    return anim;
}

void ButtonPulse::LateUpdate() {
    float scale = 1;
    if (anim && anim->stateName() == kState && anim->time() < kLength) {
        // Two swells, the second smaller: reads as a "look here" bounce.
        const float t = anim->time() / kLength;
        // The factor (1 - t) fades the motion out: t = 0.25 gives 1.165, t = 0.75 gives 0.9725,
        // and t = 1 ends at 1.
        scale = 1 + kSwell * std::sin(t * kPi * 2) * (1 - t) * (t < 0.5f ? 1.0f : 0.5f);
    }
    transform()->SetLocalScale({scale, scale, 1});
}
