#include "content/TeamMarker.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "battle/BattleManager.h"
#include "battle/BattleObj.h"
#include "content/Palette.h"
#include "content/SharedMesh.h"
#include "content/UnitHud.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace {
std::shared_ptr<Material> Disc(const char* name, Color color) {
    auto m = Material::Make(name, color);
    m->unlit = true;
    return m;
}
}  // namespace

const std::shared_ptr<Material>& TeamMarker::AllyMaterial() {
    static const auto m = Disc("team_ally", Palette::World::kAllyDisc);
    return m;
}

const std::shared_ptr<Material>& TeamMarker::EnemyMaterial() {
    static const auto m = Disc("team_enemy", Palette::World::kEnemyDisc);
    return m;
}

namespace {
void SetShown(GameObject* go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}

const std::shared_ptr<Material>& Solid(const char* name, Color color) {
    // One material per name for every unit: the banners are built once per template.
    static std::vector<std::pair<std::string, std::shared_ptr<Material>>> made;
    for (const auto& [n, m] : made)
        if (n == name) return m;
    made.emplace_back(name, Material::Make(name, color));
    return made.back().second;
}

MeshRenderer* Part(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh, const char* material,
                   Color color, Vec3 at) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.SetLocalPosition(at);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = Solid(material, color);
    return r;
}

// Lift of the hp bar on odd slots: enough for two bars to clear each other.
constexpr float kBarStagger = 0.24f;
}  // namespace

void TeamMarker::LateUpdate() {
    if (!unit || !disc || Application::isBatchMode) return;
    const bool show = !unit->isDie;
    const bool enemy = unit->detail.type == ObjType::ENEMY;
    SetShown(disc->gameObject, show);
    SetShown(banner, show && enemy);
    const auto& want = enemy ? EnemyMaterial() : AllyMaterial();
    if (disc->material != want) disc->material = want;
    if (hpObj) {
        const float y = hpHeight + (unit->detail.posIndex % 2 == 1 ? kBarStagger : 0.0f);
        Vec3 at = hpObj->transform.localPosition();
        if (at.y != y) {
            at.y = y;
            hpObj->transform.SetLocalPosition(at);
        }
        FadeHpBar();
    }
}

void TeamMarker::FadeHpBar() {
    if (!hpFill_) return;
    const float fill = hpFill_->fillAmount;
    // The fill only drops with a hit; a pooled unit set up again starts full.
    if (fill < lastFill_)
        sinceHit_ = 0;
    else
        sinceHit_ += Time::deltaTime;
    lastFill_ = fill;
    const BattleManager* bm = BattleManager::instance;
    const bool fighting = bm && bm->state != G_STATE::PREPARE;
    const bool bar = !fighting || fill < 1;
    SetShown(hpBack_, bar);
    SetShown(hpFill_->gameObject, bar);
    // Only a shown bar fades: a faded badge on its own reads as a unit out of the fight.
    float alpha = 1;
    if (bar && fighting && sinceHit_ > kHitShownSeconds)
        alpha = std::max(kRestAlpha, 1 - (sinceHit_ - kHitShownSeconds) / kFadeSeconds * (1 - kRestAlpha));
    if (hpGroup_ && hpGroup_->alpha != alpha) hpGroup_->alpha = alpha;
}

TeamMarker* TeamMarker::Attach(BattleObj* unit, float radius, float height, GameObject* hpObj) {
    GameObject* discObj = GameObject::Create("team", unit->transform());
    discObj->transform.SetLocalPosition({0, 0.015f, 0});
    auto* r = discObj->AddComponent<MeshRenderer>();
    r->mesh = SharedMesh::Cylinder(radius, 0.02f, 24);
    r->material = AllyMaterial();
    r->castShadow = false;
    auto* marker = unit->gameObject->AddComponent<TeamMarker>();
    // Everything it does is for the picture: tools that never draw keep it out of the frame loop.
    if (Application::isBatchMode) marker->SetEnabled(false);
    marker->unit = unit;
    marker->disc = r;
    marker->hpObj = hpObj;
    marker->hpHeight = hpObj ? hpObj->transform.localPosition().y : 0;
    if (hpObj) {
        marker->hpGroup_ = hpObj->GetComponent<CanvasGroup>();
        if (Transform* back = hpObj->transform.Find(UnitHud::kBackName)) marker->hpBack_ = back->gameObject;
        if (Transform* fill = hpObj->transform.Find(UnitHud::kFillName))
            marker->hpFill_ = fill->gameObject->GetComponent<Image>();
    }

    // The banner: a dark pole behind the unit's shoulder with a red pennant and a gold edge,
    // flying above the hp bar so that even the smallest unit shows it.
    GameObject* banner = GameObject::Create("enemyBanner", unit->transform());
    banner->transform.SetLocalPosition({radius * 0.55f, 0, -radius * 0.6f});
    const float pole = height + 0.95f;
    Part("pole", &banner->transform, SharedMesh::Cylinder(0.028f, pole, 8), "banner_pole",
         Palette::World::kBannerPole, {0, pole * 0.5f, 0});
    Part("flag", &banner->transform, SharedMesh::Box({0.56f, 0.36f, 0.03f}), "banner_flag",
         Palette::World::kBannerFlag, {0.28f, pole - 0.2f, 0});
    Part("edge", &banner->transform, SharedMesh::Box({0.56f, 0.06f, 0.04f}), "banner_edge",
         Palette::World::kBannerEdge, {0.28f, pole - 0.4f, 0});
    Part("knob", &banner->transform, SharedMesh::Sphere(0.05f), "banner_edge", Palette::World::kBannerEdge,
         {0, pole + 0.03f, 0});
    banner->SetActive(false);
    marker->banner = banner;
    return marker;
}
