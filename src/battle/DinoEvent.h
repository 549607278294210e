// Relay on a dinosaur's animated model: the "Attack" clip raises the event "Attack" at the
// moment of the bite.
#pragma once
#include <string>

#include "engine/Component.h"

class Dinosaur;

class DinoEvent : public Component {
public:
    Dinosaur* dinosaur = nullptr;  // template data
    void Attack();
    void OnAnimationEvent(const AnimationEvent& event) override;
};
