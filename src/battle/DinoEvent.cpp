/*
 * Passes the bite event of the model's clip to the dinosaur; events with other ids are ignored.
 */
#include "battle/DinoEvent.h"

#include "battle/Dinosaur.h"
#include "engine/Animator.h"

void DinoEvent::Attack() {
    if (dinosaur) dinosaur->CheckAttack();
}

void DinoEvent::OnAnimationEvent(const AnimationEvent& event) {
    static const AnimationEventId attack = Animator::EventId("Attack");
    if (event.id == attack) Attack();
}
