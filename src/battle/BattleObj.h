// Base of every combat unit (the melee Dinosaur and the ranged Character): stats, target,
// death flag, slot, sounds, body materials and aim point, with the target search, the pop-in
// and the hit flash that both kinds share. Units live in the object pool and are reused; each
// life starts with Init.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Audio.h"
#include "engine/BoxCollider.h"
#include "engine/Component.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "records/BObjDetail.h"

class BattleObj : public Component {
public:
    // Template data.
    AudioSource* audioSource = nullptr;
    std::shared_ptr<AudioClip> atkSound;
    std::shared_ptr<AudioClip> spawnSound;
    std::shared_ptr<AudioClip> mergeSound;
    Transform* center = nullptr;  // aim point: bullets fly to it, coin labels appear at it
    BoxCollider* col = nullptr;
    SkinnedMeshRenderer* mesh = nullptr;
    std::shared_ptr<Material> outline;  // while the player holds the unit
    std::shared_ptr<Material> normal;
    std::shared_ptr<Material> getDmg;  // hit flash

    // Set by the code.
    BObjDetail detail;
    BattleObj* target = nullptr;  // not cleared by Init: kept until the next search
    bool isDie = false;
    int32_t posIndex = 0;  // current slot; moves change it, detail.posIndex keeps the slot of creation

    virtual void Init(BObjDetail data);
    virtual void GetAtk(int32_t dmg);
    virtual void ActiveBattle();
    virtual void Victory();

    // The nearest living opponent by root position; the earlier created wins a tie. With no
    // living opponent, or after the end of the battle, `target` is left as it was.
    void FindTarget();
    // The living unit of `units` nearest to `from` (root positions); the earlier one wins a tie.
    static BattleObj* NearestLiving(const std::vector<BattleObj*>& units, Vec3 from);
    bool IsAlly() const;

    void PlayAtkSound();
    void PlaySpawnSound();
    void PlayMergeSound();

    void DoScale();
    Routine CDoScale();  // pop-in over 0.25 s along the battle manager's curveScale
    void ChangeWhiteMat();
    Routine CChangeWhiteMat();  // hit flash: getDmg for 0.25 s, then normal

    void SetBodyMaterial(const std::shared_ptr<Material>& material);

private:
    void PlaySound(const std::shared_ptr<AudioClip>& clip);
};
