/*
 * Builds the pooled units, dinosaurs and characters, from their figures. Register gives the pool
 * one factory per kind and level; a factory call makes a new root, puts the battle component on
 * it, builds the figure beneath it and copies the figure's animator, mesh and other handles into
 * the component. Finish then adds what both kinds share, so it must run last: it reads the mesh
 * set before it. The three materials are created once and handed out by reference to all units.
 */
#include "content/UnitTemplates.h"

#include <algorithm>

#include "battle/Character.h"
#include "battle/DinoEvent.h"
#include "battle/Dinosaur.h"
#include "battle/WeaponEvent.h"
#include "content/DinoFigure.h"
#include "content/FigureKit.h"
#include "content/Palette.h"
#include "content/SoundBank.h"
#include "content/TeamMarker.h"
#include "content/UnitHud.h"
#include "content/WarriorFigure.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "progress/GameDefine.h"
#include "records/BObjData.h"

namespace {
// Common to both kinds: sounds, collider, aim point, hp bar, materials.
void Finish(CombatUnit& unit, GameObject* root, float width, float height, float depth, float aimHeight,
            int lv) {
    unit.audioSource = root->AddComponent<AudioSource>();
    unit.spawnSound = SoundBank::Spawn();
    unit.mergeSound = SoundBank::Merge();
    unit.col = root->AddComponent<BoxCollider>();
    // Half the height up, so the box runs from the root's origin at y 0 to the top of the figure.
    unit.col->center = {0, height * 0.5f, 0};
    unit.col->size = {width, height, depth};
    unit.col->isTrigger = true;
    unit.center = FigureKit::Pivot("center", &root->transform, {0, aimHeight, 0});
    UnitHud::Result hud = UnitHud::Build(&root->transform, height + 0.4f, lv);
    unit.hpObj = hud.hpObj;
    unit.hpBar = hud.fill;
    unit.normal = UnitTemplates::NormalMaterial();
    unit.getDmg = UnitTemplates::HitMaterial();
    unit.outline = UnitTemplates::OutlineMaterial();
    // Dereferences mesh, so both makers assign it before they call Finish.
    unit.mesh->material = unit.normal;
    // The size follows the width up to a width of 1 and then stays at 0.55: width 0.6 gives 0.33,
    // width 1.4 still 0.55.
    TeamMarker::Attach(&unit, std::min(0.55f, 0.55f * width), height, hud.hpObj);
}
}  // namespace

GameObject* UnitTemplates::MakeDino(int lv) {
    GameObject* root = GameObject::Create(GameDefine::prefix_dino + std::to_string(lv), nullptr, false);
    auto* dino = root->AddComponent<Dinosaur>();
    DinoFigure::Result fig = DinoFigure::Build(&root->transform, lv);
    dino->anim = fig.anim;
    dino->mesh = fig.body;
    // The relay sits on the model, not on the root, because an Animator delivers its events only
    // to components on its own object.
    fig.model->gameObject->AddComponent<DinoEvent>()->dinosaur = dino;
    dino->atkSound = SoundBank::Bite();
    // Stop when the snouts are about to touch; the lunge of the bite closes the gap.
    dino->atkRange = 0.62f * fig.length;
    Finish(*dino, root, fig.width, fig.height, fig.length * 0.8f, fig.height * 0.55f, lv);
    return root;
}

GameObject* UnitTemplates::MakeCharacter(int lv) {
    GameObject* root = GameObject::Create(GameDefine::prefix_character + std::to_string(lv), nullptr, false);
    auto* ch = root->AddComponent<Character>();
    WarriorFigure::Result fig = WarriorFigure::Build(&root->transform, lv);
    ch->anim = fig.anim;
    ch->mesh = fig.body;
    ch->hook = fig.hook;
    fig.model->gameObject->AddComponent<WeaponEvent>()->character = ch;
    ch->atkSound = SoundBank::Shot();
    Finish(*ch, root, fig.width, fig.height, fig.width, fig.height * 0.62f, lv);
    return root;
}

void UnitTemplates::Register() {
    for (int lv = 1; lv <= kMaxUnitLv; ++lv) {
        // The lambda copies lv, since the pool calls it after this loop variable is gone.
        ObjectPool::Register(GameDefine::prefix_dino + std::to_string(lv), [lv] { return MakeDino(lv); });
        ObjectPool::Register(GameDefine::prefix_character + std::to_string(lv),
                             [lv] { return MakeCharacter(lv); });
    }
}

const std::shared_ptr<Material>& UnitTemplates::NormalMaterial() {
    static auto m = Material::Make("normal", Palette::kWhite);
    return m;
}

const std::shared_ptr<Material>& UnitTemplates::HitMaterial() {
    static auto m = Material::Make("getDmg", Palette::kWhite, 0.45f, Palette::Unit::kHitFlash);
    return m;
}

const std::shared_ptr<Material>& UnitTemplates::OutlineMaterial() {
    static auto m = Material::Make("outline", Palette::Unit::kOutline, 0.05f, Palette::Unit::kOutlineGlow);
    return m;
}
