// The melee unit: in battle it runs to the nearest living opponent, stops within atkRange and
// bites. The bite itself comes from the "Attack" clip's event through DinoEvent, so its timing
// is the animation's.
#pragma once
#include <cstdint>

#include "battle/CombatUnit.h"

class Dinosaur : public CombatUnit {
public:
    float atkRange = 5;  // template data

    void Init(BObjDetail data) override;
    void FixedUpdate() override;

    void MoveToTarget();  // one physics step of chase and attack
    Routine Attack();     // holds movement for delayDmg + delayAtk while the bite plays
    void CheckAttack();   // the bite, from the clip's event

    bool IsAtk() const { return isAtk; }

private:
    float speed = 5;
    bool isAtk = false;
    float delayDmg = 0.25f;
    float delayAtk = 1.0f;
};
