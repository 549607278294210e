#pragma once
#include <memory>
#include <string>

class GameObject;
struct Material;

// The unit templates behind the pool names "DinoLv1".."DinoLv10" and
// "CharacterLv1".."CharacterLv10". A unit is:
//   root    Dinosaur or Character, BoxCollider `col`, AudioSource, clips
//     Model   Animator (the clips of UnitClips), SkinnedMeshRenderer `mesh`, the poser and the
//             relay (DinoEvent / WeaponEvent); the battle turns it toward the target
//     center  aim point
//     hpObj   world-space hp bar with the fill `hpBar` and the level badge
// Characters keep their muzzle `hook` on the rifle inside the model.
class UnitTemplates {
public:
    static void Register();
    static GameObject* MakeDino(int lv);
    static GameObject* MakeCharacter(int lv);

    // Shared by every unit: the regular look, the hit flash and the held glow.
    static const std::shared_ptr<Material>& NormalMaterial();
    static const std::shared_ptr<Material>& HitMaterial();
    static const std::shared_ptr<Material>& OutlineMaterial();
};
