// The ranged unit: stays on its slot, turns its model toward its target and shoots homing
// bullets, one per event of its looping "Attack" clip (relayed by WeaponEvent).
#pragma once
#include <cstdint>
#include <string>

#include "battle/CombatUnit.h"
#include "engine/ObjectPool.h"
#include "engine/Transform.h"

class Character : public CombatUnit {
public:
    Transform* hook = nullptr;  // template data: the muzzle

    void Init(BObjDetail data) override;
    void FixedUpdate() override;  // turning toward the target
    void ActiveBattle() override;

    void CheckAttack();  // one shot, from the clip's event
    void Attack();       // a shot without the checks of CheckAttack
    void SpawnBullet();

private:
    // The pool of this unit's bullets ("BulletLv" + level), looked up again only when the level
    // changes (or the pools were reset) rather than on every shot.
    ObjectPool::Ref BulletPool();
    ObjectPool::Ref bulletPool_;
    int32_t bulletPoolLv_ = -1;
};
