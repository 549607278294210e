#include "battle/WeaponEvent.h"

#include "battle/Character.h"

void WeaponEvent::Attack() {
    if (character) character->CheckAttack();
}

void WeaponEvent::OnAnimationEvent(const std::string& function) {
    if (function == "Attack") Attack();
}
