/*
 * Assembles the scenery and the board in code. BuildEnvironment sets the global light and fog,
 * then adds the camera and the trees; BuildBoard makes the ground, the frame, the tiles, one
 * collider and the slot highlight. Neither needs the other's result. Visible pieces go through
 * Solid, and the board's measures and tile positions come from SlotLayout, so what is drawn
 * follows the slot layout. BuildBoard returns the objects that its caller needs to reach later.
 */
#include "content/FoundationScene.h"

#include <memory>
#include <string>

#include "content/Palette.h"
#include "content/SharedMesh.h"
#include "content/SlotLayout.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"

namespace {

// The position is local to the parent, or a world position when there is none. The name also names
// the material.
GameObject* Solid(const std::string& name, std::shared_ptr<Mesh> mesh, Color color, Vec3 position,
                  Transform* parent = nullptr) {
    GameObject* o = GameObject::Create(name, parent);
    o->transform.SetLocalPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = Material::Make(name, color);
    return o;
}

// Checkered tiles: each side keeps its own tint so the two halves read apart at a glance.
Color TileColor(int slot, bool enemy) {
    // Stepping one row or one column changes the sum by one, so neighbouring tiles always differ:
    // row 0, column 0 is light and row 0, column 1 is dark.
    bool light = (SlotLayout::Row(slot) + SlotLayout::Column(slot)) % 2 == 0;
    if (enemy) return light ? Palette::World::kEnemyTileLight : Palette::World::kEnemyTileDark;
    return light ? Palette::World::kAllyTileLight : Palette::World::kAllyTileDark;
}

// The trunk is placed at half its 0.9 height, which puts its foot at the tree's origin. Scaling
// the root therefore keeps the tree standing on the point it was given.
void BuildTree(Vec3 at, float scale) {
    GameObject* tree = GameObject::Create("Tree");
    tree->transform.SetLocalPosition(at);
    tree->transform.SetLocalScale(Vec3::One() * scale);
    Solid("Trunk", SharedMesh::Cylinder(0.18f, 0.9f, 8), Palette::World::kTrunk, {0, 0.45f, 0},
          &tree->transform);
    Solid("Leaves", SharedMesh::Cone(0.85f, 1.6f, 9), Palette::World::kLeaves, {0, 1.55f, 0},
          &tree->transform);
    Solid("LeavesTop", SharedMesh::Cone(0.6f, 1.1f, 9), Palette::World::kLeavesTop, {0, 2.2f, 0},
          &tree->transform);
}

Camera* BuildCamera() {
    GameObject* o = GameObject::Create("Main Camera");
    auto* cam = o->AddComponent<Camera>();
    cam->fieldOfView = 50;
    cam->nearClipPlane = 0.3f;
    cam->farClipPlane = 200;
    cam->backgroundColor = Palette::World::kSky;
    // Behind the ally rows and high up, looking down across the whole board.
    o->transform.SetLocalPosition({0, 15.5f, -15.5f});
    // Aimed only after the camera has been placed, since the direction depends on where it stands.
    // From here it looks down at about 46 degrees.
    o->transform.LookAt({0, 0, -0.6f});
    return cam;
}

}  // namespace

FoundationScene::Board FoundationScene::BuildBoard() {
    Solid("Ground", SharedMesh::Quad(80, 80), Palette::World::kGround, {0, -0.42f, 0});

    GameObject* board = GameObject::Create("Board");
    const float width = SlotLayout::BoardWidth(), depth = SlotLayout::BoardDepth();
    // The extra 0.7 leaves a border of 0.35 on each side, and its top lies 0.05 below the playing
    // surface.
    Solid("Frame", SharedMesh::Box({width + 0.7f, 0.5f, depth + 0.7f}), Palette::World::kFrame, {0, -0.3f, 0},
          &board->transform);
    Solid("Surface", SharedMesh::Box({width, 0.12f, depth}), Palette::World::kFrameTop, {0, -0.06f, 0},
          &board->transform);
    Solid("MiddleLine", SharedMesh::Box({width, 0.03f, 0.12f}), Palette::World::kMiddleLine, {0, 0.01f, 0},
          &board->transform);

    // The board input casts against this one box: the whole playing surface, both halves.
    GameObject* surface = GameObject::Create("BoardCollider", &board->transform);
    surface->layer = SlotLayout::kBoardLayer;
    auto* collider = surface->AddComponent<BoxCollider>();
    collider->size = {width, 0.2f, depth};
    // Half the box's height below zero, so its top is level with the surface at y = 0. The tiles
    // rise 0.1 above that, so a ray meets the collider slightly below the tile tops.
    collider->center = {0, -0.1f, 0};

    GameObject* grid = GameObject::Create("Grid", &board->transform);
    const Vec3 tileSize{SlotLayout::kTileSize, 0.1f, SlotLayout::kTileSize};
    // One mesh serves both sides' tiles; only their materials differ.
    auto tileMesh = SharedMesh::Box(tileSize);
    for (int i = 0; i < SlotLayout::kSlots; ++i) {
        Vec3 a = SlotLayout::AllyPosition(i), e = SlotLayout::EnemyPosition(i);
        // Only x and z come from the layout. The height is half the tile's thickness, so tiles
        // rest on the surface and end at 0.1.
        Solid("AllySlot" + std::to_string(i), tileMesh, TileColor(i, false), {a.x, 0.05f, a.z},
              &grid->transform);
        Solid("EnemySlot" + std::to_string(i), tileMesh, TileColor(i, true), {e.x, 0.05f, e.z},
              &grid->transform);
    }

    // Spans 0.12 to 0.16 in height, clear of the tile tops at 0.1, so the two don't flicker
    // through each other. It starts hidden, and its transform is returned so that it can be moved
    // to a slot.
    GameObject* highlight =
        Solid("SlotHighlight", SharedMesh::Box({SlotLayout::kTileSize, 0.04f, SlotLayout::kTileSize}),
              Palette::World::kBoardGlow, {0, 0.14f, 0}, &board->transform);
    highlight->GetComponent<MeshRenderer>()->castShadow = false;
    highlight->SetActive(false);
    return {board, grid, &highlight->transform};
}

Camera* FoundationScene::BuildEnvironment() {
    // Soft daylight from behind the camera's left shoulder; lit tops stay just below white.
    RenderSettings::lightDirection = Vec3{-0.4f, -1.0f, 0.55f}.Normalized();
    RenderSettings::lightColor = {0.74f, 0.71f, 0.64f};
    RenderSettings::ambient = {0.42f, 0.46f, 0.54f};
    // The same colour as the camera's background, so distant ground fades towards the sky. The
    // point the camera looks at is about 21.5 away, nearer than the fog's start.
    RenderSettings::fogColor = Palette::World::kSky;
    RenderSettings::fogStart = 28;
    RenderSettings::fogEnd = 70;
    Camera* cam = BuildCamera();
    // Woods beyond the enemy side fill the top of the portrait screen.
    const float woods[][3] = {{-5.6f, 8.4f, 1.1f},  {-3.2f, 9.6f, 1.3f},   {-0.9f, 8.9f, 1.0f},
                              {1.4f, 9.8f, 1.35f},  {3.6f, 8.6f, 1.15f},   {5.9f, 9.4f, 1.25f},
                              {-6.8f, 11.5f, 1.5f}, {-2.2f, 12.0f, 1.45f}, {2.6f, 12.3f, 1.5f},
                              {6.9f, 11.8f, 1.4f},  {-5.5f, 4.5f, 0.9f},   {5.6f, 3.8f, 0.95f}};
    // The height matches the Ground quad in BuildBoard; change both together or the trees will
    // float or sink.
    for (const auto& [x, z, s] : woods) BuildTree({x, -0.42f, z}, s);
    return cam;
}
