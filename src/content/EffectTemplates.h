#pragma once

class GameObject;
class ParticleSystem;
class Transform;

// Templates of everything short-lived the battle borrows from the pool: bullets
// ("BulletLv1".."BulletLv10", a glowing bolt in the shooter's level colour, bigger with the
// level), floating coin labels ("DropMoney"), the merge and summon bursts ("merge_vfx",
// "summon_vfx"); and the scene's victory confetti.
class EffectTemplates {
public:
    static void Register();
    static GameObject* MakeBullet(int lv);
    static GameObject* MakeDropMoney();
    static GameObject* MakeMergeVfx();
    static GameObject* MakeSummonVfx();
    // A confetti cannon over the board; played once by the battle when the player wins.
    static ParticleSystem* MakeConfetti(Transform* parent, float width, float depth);

    static constexpr float kBulletHitDistance = 0.25f;
};
