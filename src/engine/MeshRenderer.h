#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/ComponentList.h"
#include "engine/Material.h"
#include "engine/Mesh.h"

class MeshRenderer : public Component {
public:
    MeshRenderer() { ComponentList<MeshRenderer>::Add(this); }
    ~MeshRenderer() override { ComponentList<MeshRenderer>::Remove(this); }
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<Material> material;  // may be null: white
    bool castShadow = true;
};

// The body of an animated figure: the parts are ordinary MeshRenderers below this object, and
// switching this one material (normal, hit flash, held outline) changes the whole body's look.
class SkinnedMeshRenderer : public Component {
public:
    SkinnedMeshRenderer() { ComponentList<SkinnedMeshRenderer>::Add(this); }
    ~SkinnedMeshRenderer() override { ComponentList<SkinnedMeshRenderer>::Remove(this); }
    std::shared_ptr<Material> material;
};

// Scene-wide lighting, read by the renderer.
struct RenderSettings {
    static inline Vec3 lightDirection = Vec3{-0.35f, -1.0f, 0.45f}.Normalized();  // travel direction
    static inline Color lightColor{1.0f, 0.97f, 0.9f};
    static inline Color ambient{0.45f, 0.5f, 0.6f};
    static inline Color fogColor = Color::Hex(0x8fd0f0);
    static inline float fogStart = 30, fogEnd = 80;
};
