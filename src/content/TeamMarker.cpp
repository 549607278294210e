#include "content/TeamMarker.h"

#include "battle/BattleObj.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"

namespace {
std::shared_ptr<Material> Disc(const char* name, unsigned rgb) {
    auto m = Material::Make(name, Color::Hex(rgb, 0.75f));
    m->unlit = true;
    return m;
}
}  // namespace

const std::shared_ptr<Material>& TeamMarker::AllyMaterial() {
    static const auto m = Disc("team_ally", 0x2f8cff);
    return m;
}

const std::shared_ptr<Material>& TeamMarker::EnemyMaterial() {
    static const auto m = Disc("team_enemy", 0xff3030);
    return m;
}

void TeamMarker::LateUpdate() {
    if (!unit || !disc || Application::isBatchMode) return;
    const bool show = !unit->isDie;
    if (disc->gameObject->activeSelf() != show) disc->gameObject->SetActive(show);
    const auto& want = unit->detail.type == ObjType::ENEMY ? EnemyMaterial() : AllyMaterial();
    if (disc->material != want) disc->material = want;
}

TeamMarker* TeamMarker::Attach(BattleObj* unit, float radius) {
    GameObject* discObj = GameObject::Create("team", unit->transform());
    discObj->transform.localPosition = {0, 0.015f, 0};
    auto* r = discObj->AddComponent<MeshRenderer>();
    r->mesh = Mesh::Cylinder(radius, 0.02f, 24);
    r->material = AllyMaterial();
    r->castShadow = false;
    auto* marker = unit->gameObject->AddComponent<TeamMarker>();
    marker->unit = unit;
    marker->disc = r;
    return marker;
}
