/*
 * Builds bullets, coin labels and the merge and summon effects in code, and registers a maker for
 * each with ObjectPool under its GameDefine name. Confetti is the exception: it is built straight
 * under a given parent. Glowing pieces get an unlit material through Glow, and those that must
 * fade pass that same material to an EffectPulse, which animates its alpha. Particle bursts are
 * configured through Burst, with the few extra settings made by the caller.
 */
#include "content/EffectTemplates.h"

#include <string>

#include "battle/Bullet.h"
#include "battle/DropMoney.h"
#include "content/EffectPulse.h"
#include "content/FigureKit.h"
#include "content/FloatingCoinLabel.h"
#include "content/Palette.h"
#include "content/SharedMesh.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ObjectPool.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progress/GameDefine.h"
#include "records/BObjData.h"

namespace {
// The callers here pass white meshes, so tint and transparency come from the material alone. The
// renderer is returned so that a caller can hand its material on to an EffectPulse.
MeshRenderer* Glow(Transform* t, std::shared_ptr<Mesh> mesh, Color c, float alpha = 1) {
    auto* r = t->gameObject->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = Material::Make("glow", c.WithAlpha(alpha));
    r->material->unlit = true;
    r->castShadow = false;
    return r;
}

// A flat ring on the ground (a short open-looking disc) that widens and fades.
void Ring(Transform* parent, Vec3 at, Color c, float radius, float delay, float duration) {
    Transform* t = FigureKit::Pivot("ring", parent, at);
    // This alpha holds only until EffectPulse::OnEnable replaces it with 0 or startAlpha.
    auto* r = Glow(t, SharedMesh::Cylinder(radius, 0.02f, 24, Palette::kWhite), c, 0.8f);
    auto* p = t->gameObject->AddComponent<EffectPulse>();
    // The pulse has to hold the very material the renderer draws with, or the fade would not be
    // seen.
    p->material = r->material;
    // The scale ends at 1, so radius is the final size: a ring of radius 1.1 starts out at 0.22.
    // The height stays at 1 to keep the disc flat.
    p->fromScale = {0.2f, 1, 0.2f};
    p->toScale = {1.0f, 1, 1.0f};
    p->delay = delay;
    p->duration = duration;
    p->startAlpha = 0.75f;
}

// Filled by position in the braces below, so the field order matters. The merge burst's {70, 2.5,
// 6, 1, 5, ...} reads as 70 particles, speed 2.5 to 6, spread 1, gravity 5.
struct BurstShape {
    int count;
    float speedMin, speedMax, spread, gravity, lifeMin, lifeMax, sizeMin, sizeMax;
};

// Leaves playOnEnable and emitBox alone; callers that need them set them on the returned system.
ParticleSystem* Burst(GameObject* go, std::vector<Color> palette, const BurstShape& b) {
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->palette = std::move(palette);
    ps->burstCount = b.count;
    ps->startSpeedMin = b.speedMin;
    ps->startSpeedMax = b.speedMax;
    ps->spread = b.spread;
    ps->gravity = b.gravity;
    ps->lifetimeMin = b.lifeMin;
    ps->lifetimeMax = b.lifeMax;
    ps->sizeMin = b.sizeMin;
    ps->sizeMax = b.sizeMax;
    return ps;
}
}  // namespace

GameObject* EffectTemplates::MakeBullet(int lv) {
    GameObject* root = GameObject::Create(GameDefine::prefix_bullet + std::to_string(lv), nullptr, false);
    root->AddComponent<Bullet>()->colAtk = kBulletHitDistance;
    // Grows all parts of the bullet together, from 1.18 at level 1 to 1.9 at level 10. The trail's
    // offset uses it too, so the streak keeps its place behind the core at every level.
    const float k = 1.1f + 0.08f * static_cast<float>(lv);
    const Color c = Palette::Level(lv);
    // A white-hot core inside a coloured glow, with a tapering streak behind (the bullet
    // faces its target, so the streak trails along its path).
    Transform* core = FigureKit::Pivot("core", &root->transform, {});
    Glow(core, SharedMesh::Sphere(0.07f * k, 4, 8, Palette::kWhite), Palette::kWhite);
    Transform* halo = FigureKit::Pivot("halo", &root->transform, {});
    Glow(halo, SharedMesh::Sphere(0.12f * k, 4, 8, Palette::kWhite), Palette::Mix(c, Palette::kWhite, 0.2f),
         0.7f);
    Transform* trail =
        FigureKit::Pivot("trail", &root->transform, {0, 0, -0.26f * k}, FigureKit::AlongMinusZ());
    Glow(trail, SharedMesh::Cone(0.1f * k, 0.6f * k, 8, Palette::kWhite), c, 0.6f);
    return root;
}

GameObject* EffectTemplates::MakeDropMoney() {
    GameObject* root = GameObject::Create(GameDefine::drop_money, nullptr, false);
    root->AddComponent<RectTransform>()->sizeDelta = {220, 56};
    auto* text = root->AddComponent<Text>();
    text->fontSize = 32;  // a burst of labels over a melee must not bury the units
    text->color = Palette::kCoin;
    text->outlineColor = Palette::Effects::kCoinLabelOutline;
    text->outlineWidth = 4;
    // DropMoney and FloatingCoinLabel share this text and must sit on the same object, because the
    // label's coroutine looks up DropMoney there to read the amount.
    root->AddComponent<DropMoney>()->money = text;
    auto* floating = root->AddComponent<FloatingCoinLabel>();
    floating->label = text;
    // The sum of a burst of hits, in the same look, over the label's own text.
    GameObject* sum = GameObject::Create("total", &root->transform);
    sum->AddComponent<RectTransform>()->sizeDelta = {220, 56};
    auto* total = sum->AddComponent<Text>();
    // Copied from the first text rather than written again, so that swapping to the sum doesn't
    // change the look. Style changes to the first text must come before this point.
    total->fontSize = text->fontSize;
    total->color = text->color;
    total->outlineColor = text->outlineColor;
    total->outlineWidth = text->outlineWidth;
    // FloatingCoinLabel takes an active total as the sign that another hit has joined, so it
    // starts hidden.
    sum->SetActive(false);
    floating->total = total;
    return root;
}

GameObject* EffectTemplates::MakeMergeVfx() {
    GameObject* root = GameObject::Create(GameDefine::merge_vfx, nullptr, false);
    Burst(root,
          {Palette::kCoin, Palette::kWhite, Palette::Effects::kMergeOrange, Palette::Effects::kMergePale},
          {70, 2.5f, 6, 1, 5, 0.6f, 1.2f, 0.09f, 0.2f})
        ->playOnEnable = true;
    // The effect is placed 0.7 above the unit: rings at its feet.
    Ring(&root->transform, {0, -0.68f, 0.5f}, Palette::kCoin, 1.1f, 0, 0.45f);
    // Starts 0.1 seconds after the gold ring and ends 0.05 seconds after it. It lies 0.02 higher
    // so that the two discs don't share a plane.
    Ring(&root->transform, {0, -0.66f, 0.5f}, Palette::kWhite, 0.8f, 0.1f, 0.4f);
    return root;
}

GameObject* EffectTemplates::MakeSummonVfx() {
    GameObject* root = GameObject::Create(GameDefine::summon_vfx, nullptr, false);
    auto* ps = Burst(root, {Palette::Effects::kSummonCyan, Palette::kWhite, Palette::Effects::kSummonViolet},
                     {34, 3, 6, 0.35f, 3, 0.5f, 1.0f, 0.08f, 0.16f});
    ps->playOnEnable = true;
    // Spreads the starting points over an area about as wide as the beam instead of one spot.
    ps->emitBox = {0.8f, 0.1f, 0.8f};
    Ring(&root->transform, {0, -0.68f, 0.5f}, Palette::Effects::kSummonCyan, 0.9f, 0, 0.5f);
    // A beam of light the unit appears in, thinning away.
    Transform* beam = FigureKit::Pivot("beam", &root->transform, {0, 0.4f, 0.5f});
    auto* r = Glow(beam, SharedMesh::Cylinder(0.5f, 2.2f, 16, Palette::kWhite), Palette::Effects::kSummonBeam,
                   0.5f);
    auto* p = beam->gameObject->AddComponent<EffectPulse>();
    p->material = r->material;
    p->fromScale = {1, 1, 1};
    // Narrows to a tenth of its width while stretching from 2.2 to 2.86 high.
    p->toScale = {0.1f, 1.3f, 0.1f};
    p->duration = 0.6f;
    p->startAlpha = 0.45f;
    return root;
}

// Sits 3.5 above the parent's origin and emits over the given width and depth. The system is
// returned so that its owner can start it.
ParticleSystem* EffectTemplates::MakeConfetti(Transform* parent, float width, float depth) {
    GameObject* go = GameObject::Create("confettiEfx", parent);
    go->transform.SetLocalPosition({0, 3.5f, 0});
    auto* ps = Burst(go,
                     {Palette::Effects::kConfettiPink, Palette::kCoin, Palette::Effects::kConfettiBlue,
                      Palette::Effects::kConfettiGreen, Palette::Effects::kConfettiViolet,
                      Palette::Effects::kConfettiOrange, Palette::kWhite},
                     {170, 2, 6, 0.9f, 2.5f, 2.2f, 3.4f, 0.09f, 0.17f});
    ps->emitBox = {width, 0.5f, depth};
    return ps;
}

void EffectTemplates::Register() {
    // The level is captured by value because the maker runs long after this loop has ended. The
    // pool name must stay the same as the one MakeBullet gives its root.
    for (int lv = 1; lv <= kMaxUnitLv; ++lv)
        ObjectPool::Register(GameDefine::prefix_bullet + std::to_string(lv), [lv] { return MakeBullet(lv); });
    ObjectPool::Register(GameDefine::drop_money, [] { return MakeDropMoney(); });
    ObjectPool::Register(GameDefine::merge_vfx, [] { return MakeMergeVfx(); });
    ObjectPool::Register(GameDefine::summon_vfx, [] { return MakeSummonVfx(); });
}
