#include "content/SlotGrid.h"

#include "content/SlotLayout.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"

GameObject* SlotGrid::Build(Transform* parent) {
    constexpr float kLine = 0.07f, kHeight = 0.02f, kTop = 0.115f;
    const float half = SlotLayout::kTileSize * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    auto alongX = Mesh::Box({SlotLayout::kTileSize + kLine, kHeight, kLine});
    auto alongZ = Mesh::Box({kLine, kHeight, SlotLayout::kTileSize + kLine});
    for (int i = 0; i < SlotLayout::kSlots; ++i) {
        Vec3 p = SlotLayout::AllyPosition(i);
        p.y = kTop;
        mesh->Append(*alongX, p + Vec3{0, 0, half});
        mesh->Append(*alongX, p + Vec3{0, 0, -half});
        mesh->Append(*alongZ, p + Vec3{half, 0, 0});
        mesh->Append(*alongZ, p + Vec3{-half, 0, 0});
    }
    GameObject* grid = GameObject::Create("grid", parent);
    auto* r = grid->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material = Material::Make("grid", Color{1, 1, 1, 0.7f});
    r->material->unlit = true;
    r->castShadow = false;
    return grid;
}
