#include "battle/DinoEvent.h"

#include "battle/Dinosaur.h"

void DinoEvent::Attack() {
    if (dinosaur) dinosaur->CheckAttack();
}

void DinoEvent::OnAnimationEvent(const std::string& function) {
    if (function == "Attack") Attack();
}
