#include "battle/Character.h"

#include "battle/BattleManager.h"
#include "battle/Bullet.h"
#include "engine/Debug.h"
#include "engine/ObjectPool.h"
#include "progress/GameDefine.h"

void Character::Init(BObjDetail data) {
    detail = data;
    isDie = false;
    SetEnabled(true);  // back in the physics steps (see FixedUpdate)
    InitUnit(data);
}

void Character::FixedUpdate() {
    if (!BattleManager::instance || BattleManager::instance->state != G_STATE::BATTLE || !target ||
        target->isDie) {
        target = nullptr;
        // Nothing to face: only a shot's search (CheckAttack) or, for a dead one, Init gives it
        // a target again, and both enable it; until then it leaves the steps rather than being
        // asked every step.
        SetEnabled(false);
        return;
    }
    // A dead character keeps turning toward a living target: only the model moves.
    TurnModel(target->transform()->position() - transform()->position());
}

void Character::ActiveBattle() {
    PlayAnim(state_atk);
}

void Character::CheckAttack() {
    if (isDie || BattleManager::instance->state != G_STATE::BATTLE) return;
    FindTarget();
    if (!target || target->isDie) {
        if (currState != state_idle) PlayAnim(state_idle);
        return;
    }
    SetEnabled(true);  // back in the steps, to turn toward it (see FixedUpdate)
    SpawnBullet();
    PlayAtkSound();
}

void Character::Attack() {
    SpawnBullet();
    PlayAtkSound();
}

void Character::SpawnBullet() {
    Vec3 muzzle = hook ? hook->position() : transform()->position();
    const ObjectPool::Ref pool = BulletPool();
    if (!ObjectPool::Valid(pool)) return;
    GameObject* obj = ObjectPool::Spawn(pool, muzzle);
    if (!obj) return;
    obj->SetActive(true);
    if (target && target->center) obj->transform.LookAt(target->center->position());
    if (Bullet* bullet = obj->GetComponent<Bullet>()) {
        bullet->target = target;
        bullet->dmg = atkDmg;
        bullet->isAlly = detail.type == ObjType::ALLY;
    }
}

ObjectPool::Ref Character::BulletPool() {
    if (bulletPoolLv_ != detail.lv || !ObjectPool::Valid(bulletPool_)) {
        const std::string name = GameDefine::prefix_bullet + std::to_string(detail.lv);
        bulletPool_ = ObjectPool::Find(name);
        bulletPoolLv_ = detail.lv;
        // A level without bullets is reported on every shot, as a spawn by name reports it.
        if (!ObjectPool::Valid(bulletPool_)) Debug::LogError("ObjectPool: no pool named " + name);
    }
    return bulletPool_;
}
