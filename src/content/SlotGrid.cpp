/*
 * Shows the ally slots' outlines as one object with one mesh. Four thin bars per slot, 60 for the
 * fifteen slots, are merged on the first call and kept in a function static, so a second board
 * costs just a new object and renderer.
 */
#include "content/SlotGrid.h"

#include "content/Palette.h"
#include "content/SlotLayout.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"

namespace {
// The lines round every ally tile as one mesh, built once: every board shows the same grid.
std::shared_ptr<Mesh> GridMesh() {
    static const std::shared_ptr<Mesh> mesh = [] {
        constexpr float kLine = 0.07f, kHeight = 0.02f, kTop = 0.115f;
        const float half = SlotLayout::kTileSize * 0.5f;
        auto built = std::make_shared<Mesh>();
        // Bars are centred on the tile's edges, so they need half a line more at both ends to
        // close the corners: 1.42 + 0.07 = 1.49. Neighbouring frames then stand 1.6 - 1.49 = 0.11
        // apart.
        auto alongX = Mesh::Box({SlotLayout::kTileSize + kLine, kHeight, kLine});
        auto alongZ = Mesh::Box({kLine, kHeight, SlotLayout::kTileSize + kLine});
        for (int i = 0; i < SlotLayout::kSlots; ++i) {
            Vec3 p = SlotLayout::AllyPosition(i);
            p.y = kTop;
            built->Append(*alongX, p + Vec3{0, 0, half});
            built->Append(*alongX, p + Vec3{0, 0, -half});
            built->Append(*alongZ, p + Vec3{half, 0, 0});
            built->Append(*alongZ, p + Vec3{-half, 0, 0});
        }
        return built;
    }();
    return mesh;
}
}  // namespace

GameObject* SlotGrid::Build(Transform* parent) {
    GameObject* grid = GameObject::Create("grid", parent);
    auto* r = grid->AddComponent<MeshRenderer>();
    r->mesh = GridMesh();
    r->material = Material::Make("grid", Palette::World::kGrid);
    r->material->unlit = true;
    r->castShadow = false;
    return grid;
}
