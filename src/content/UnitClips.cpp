/*
 * Registers a unit's animation states on its Animator: both public methods add four shared states
 * through AddCommon, then an attack with an event at the moment of the bite or shot.
 */
#include "content/UnitClips.h"

#include "engine/Animator.h"

namespace {
void AddCommon(Animator& anim) {
    anim.AddState({UnitClips::kIdle, UnitClips::kIdleLength, true, {}});
    anim.AddState({UnitClips::kRun, UnitClips::kRunLength, true, {}});
    anim.AddState({UnitClips::kDie, UnitClips::kDieLength, false, {}});
    anim.AddState({UnitClips::kVictory, UnitClips::kVictoryLength, true, {}});
    anim.defaultState = UnitClips::kIdle;
}
}  // namespace

void UnitClips::AddDinoStates(Animator& anim) {
    AddCommon(anim);
    // State and event names match the warrior's, so code that plays or hears an attack need not
    // tell the kinds apart.
    anim.AddState({kAttack, kDinoAttackLength, false, {{kDinoBiteTime, kAttackEvent}}});
}

void UnitClips::AddWarriorStates(Animator& anim) {
    AddCommon(anim);
    anim.AddState({kAttack, kShotLength, true, {{kShotTime, kAttackEvent}}});
}
