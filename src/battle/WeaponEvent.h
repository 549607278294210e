// Relay on a character's animated model: the looping "Attack" clip raises the event "Attack"
// once per shot.
#pragma once
#include <string>

#include "engine/Component.h"

class Character;

class WeaponEvent : public Component {
public:
    Character* character = nullptr;  // template data
    void Attack();
    void OnAnimationEvent(const AnimationEvent& event) override;
};
