/*
 * Turns each "Attack" event of the model's clip into one CheckAttack call, ignoring events with
 * other ids.
 */
#include "battle/WeaponEvent.h"

#include "battle/Character.h"
#include "engine/Animator.h"

void WeaponEvent::Attack() {
    if (character) character->CheckAttack();
}

void WeaponEvent::OnAnimationEvent(const AnimationEvent& event) {
    static const AnimationEventId attack = Animator::EventId("Attack");
    if (event.id == attack) Attack();
}
