#include "battle/Dinosaur.h"

#include "battle/BattleManager.h"
#include "battle/BattleScreens.h"
#include "engine/Time.h"

void Dinosaur::Init(BObjDetail data) {
    detail = data;
    isAtk = false;
    isDie = false;
    SetEnabled(true);  // back in the physics steps (see FixedUpdate)
    InitUnit(data);
}

void Dinosaur::FixedUpdate() {
    // A dead dinosaur does nothing until its next life (Init): it leaves the steps rather than
    // being asked every step. Nothing else of it depends on being enabled.
    if (isDie) {
        SetEnabled(false);
        return;
    }
    if (BattleManager::instance && BattleManager::instance->state == G_STATE::BATTLE) MoveToTarget();
}

void Dinosaur::MoveToTarget() {
    if (isAtk) return;
    if (BattleManager::instance->state != G_STATE::END) FindTarget();
    if (!target || target->isDie) {
        if (!anim || anim->CurrentTransitionName() != state_idle) PlayAnim(state_idle);
        return;
    }
    if (currState != state_run) PlayAnim(state_run);
    Vec3 targetPos = target->transform()->position();
    float d = Vec3::Distance(targetPos, transform()->position());
    if (d > atkRange) {
        Vec3 n = (targetPos - transform()->position()).Normalized();
        // The height part is dropped without renormalising, as the chase always has.
        transform()->Translate(Vec3{n.x, 0, n.z} * (speed * Time::deltaTime));
        TurnModel(targetPos - transform()->position());
    } else {
        TurnModel(targetPos - transform()->position());
        StartCoroutine(Attack());
    }
}

Routine Dinosaur::Attack() {
    isAtk = true;
    // Nothing moves it while the bite plays: it sits the steps out (a routine runs on a
    // disabled component) and is back for the step after the hold.
    SetEnabled(false);
    PlayAnim(state_atk);
    co_await Seconds{delayDmg};
    co_await Seconds{delayAtk};
    isAtk = false;
    SetEnabled(true);
}

void Dinosaur::CheckAttack() {
    if (!target || target->isDie) return;
    int32_t dmg = atkDmg;
    // Enemies bite softer while the first steps of the tutorial are on.
    const BattleTutorial* tutorial = BattleScreens::tutorial;
    // The division is on integers, so an attack of 10 bites for 3 and an attack of 2 for 0.
    if (target->detail.type == ObjType::ALLY && tutorial &&
        (tutorial->TutorialStep() == 1 || tutorial->TutorialStep() == 2))
        dmg = atkDmg / 3;
    BattleObj* bitten = target;
    bitten->GetAtk(dmg);
    // The coins use atkDmg, which equals dmg here because the reduction above touches only ally
    // targets.
    if (bitten->detail.type == ObjType::ENEMY && bitten->center)
        BattleManager::instance->SpawnDropMoney(bitten->center->position(), atkDmg);
    PlayAtkSound();
}
