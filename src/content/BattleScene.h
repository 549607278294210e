#pragma once

// The game scene "GamePlay" with its battle: the foundation's board, camera and woods; the
// 15 ally and 15 enemy slots; the grid shown while preparing; the slot highlight; the world
// canvas of the coin labels; the confetti; the progress store with both card catalogues and the
// hp-bar pictures; the battle manager and board input wired to all of them; the sound player,
// the tutorial and HUD pieces the battle calls; the pools of every unit, bullet and effect.
class BattleScene {
public:
    static constexpr const char* kSceneName = "GamePlay";
    static void Register();  // the scene and the pools
    static void Build();
    // The pools alone ("DinoLv1".., "CharacterLv1".., "BulletLv1".., "DropMoney", "merge_vfx",
    // "summon_vfx"), for tools and tests that spawn units without the scene.
    static void RegisterPools();
};
