/*
 * Carries one shot to a unit: a physics step either moves the bullet toward the aim point or, once
 * within colAtk of it, deals the damage and returns the bullet to its pool. The side stored with
 * the shot selects the list searched for a replacement target, so the shooter is not needed after
 * firing.
 */
#include "battle/Bullet.h"

#include "battle/BattleManager.h"
#include "battle/BattleObj.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Time.h"

namespace {
Vec3 AimPoint(const BattleObj* unit) {
    return unit->center ? unit->center->position() : unit->transform()->position();
}
}  // namespace

void Bullet::Init(BattleObj* newTarget, int32_t damage, bool fromAlly) {
    target = newTarget;
    dmg = damage;
    isAlly = fromAlly;
}

// Spent bullets go back to their pool instead of only being switched off, so a battle's
// bullets are reused rather than each shot growing the pool.
void Bullet::Spend() {
    target = nullptr;
    ObjectPool::Despawn(gameObject);
}

void Bullet::MoveToTarget() {
    if (!target) {
        Spend();
        return;
    }
    if (target->isDie) {
        // Cleared first because FindTarget leaves target alone when it finds nobody; the null
        // check below can then tell that case from a new target.
        target = nullptr;
        FindTarget();
        if (!target) {
            Spend();
            return;
        }
        transform()->LookAt(AimPoint(target));
    }
    Vec3 aim = AimPoint(target);
    Vec3 here = transform()->position();
    float d = Vec3::Distance(aim, here);
    if (d > colAtk) {
        transform()->SetPosition(here + (aim - here).Normalized() * (speed * Time::deltaTime));
        return;
    }
    // GetAtk can kill the unit and run the end-of-battle check, so the coins rely on this local
    // and on the aim point taken before the hit.
    BattleObj* hit = target;
    hit->GetAtk(dmg);
    if (hit->detail.type == ObjType::ENEMY) BattleManager::instance->SpawnDropMoney(aim, dmg);
    Spend();
}

void Bullet::FindTarget() {
    BattleManager* bm = BattleManager::instance;
    if (!bm || bm->state == G_STATE::END) return;
    const std::vector<BattleObj*>& opponents = isAlly ? bm->liObjEnemy : bm->liObjAlly;
    if (BattleObj* nearest = BattleObj::NearestLiving(opponents, transform()->position())) target = nearest;
}
