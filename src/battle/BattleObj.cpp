/*
 * Supplies what units share whatever their way of attacking: choosing a target, playing clips and
 * two short visual routines. The search reads the battle manager's unit lists and writes `target`,
 * which the subclasses then chase or shoot at. Hit points are kept in CombatUnit, whose GetAtk
 * calls the one here first for the flash and then subtracts the damage.
 */
#include "battle/BattleObj.h"

#include "battle/BattleManager.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "progress/GlobalConfig.h"

void BattleObj::Init(BObjDetail /*data*/) {}

void BattleObj::GetAtk(int32_t /*dmg*/) {
    // The white flash of a hit feeds only the picture: tools that never draw leave it out.
    if (!Application::isBatchMode) StartCoroutine(CChangeWhiteMat());
}

void BattleObj::ActiveBattle() {}

void BattleObj::Victory() {}

void BattleObj::FindTarget() {
    BattleManager* bm = BattleManager::instance;
    if (bm->state == G_STATE::END) return;
    const std::vector<BattleObj*>& opponents = detail.type == ObjType::ALLY ? bm->liObjEnemy : bm->liObjAlly;
    // A null result is not stored, so `target` may still be a dead unit; callers test isDie after
    // the search.
    if (BattleObj* nearest = NearestLiving(opponents, transform()->position())) target = nearest;
}

BattleObj* BattleObj::NearestLiving(const std::vector<BattleObj*>& units, Vec3 from) {
    BattleObj* best = nullptr;
    float bestDistance = 0;
    for (BattleObj* o : units) {
        if (o->isDie) continue;
        float d = Vec3::Distance(o->transform()->position(), from);
        // The first living unit is taken through !best, so the initial 0 is never compared.
        // Distances 4, 2, 2 give the second unit.
        if (!best || d < bestDistance) {
            best = o;
            bestDistance = d;
        }
    }
    return best;
}

bool BattleObj::IsAlly() const {
    return detail.type == ObjType::ALLY;
}

void BattleObj::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    if (!GlobalConfig::instance || !GlobalConfig::instance->isTurnOnSound) return;
    if (audioSource && clip) audioSource->PlayOneShot(clip.get());
}

void BattleObj::PlayAtkSound() {
    PlaySound(atkSound);
}

void BattleObj::PlaySpawnSound() {
    PlaySound(spawnSound);
}

void BattleObj::PlayMergeSound() {
    PlaySound(mergeSound);
}

void BattleObj::DoScale() {
    StartCoroutine(CDoScale());
}

Routine BattleObj::CDoScale() {
    constexpr float duration = 0.25f;
    float t = 0;
    do {
        // Time is added before sampling: frames of 0.1 s sample the curve at 0.4, 0.8 and 1.2.
        t += Time::deltaTime;
        float s = BattleManager::instance->curveScale.Evaluate(t / duration);
        transform()->SetLocalScale(Vec3{s, s, s});
        co_await NextFrame{};
    } while (t < duration);
    // The last sample can miss the curve's end, so the exact final scale is set here.
    transform()->SetLocalScale(Vec3::One());
}

void BattleObj::ChangeWhiteMat() {
    StartCoroutine(CChangeWhiteMat());
}

Routine BattleObj::CChangeWhiteMat() {
    SetBodyMaterial(getDmg);
    co_await Seconds{0.25f};
    // Restores `normal` whatever material the body had before the flash.
    SetBodyMaterial(normal);
}

void BattleObj::SetBodyMaterial(const std::shared_ptr<Material>& material) {
    if (mesh) mesh->material = material;
}
