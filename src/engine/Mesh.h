#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Math.h"

// Triangle mesh built in code (no model files). Vertex colours let one mesh carry a whole
// low-poly figure's palette; the renderer uploads a mesh once per `version`.
class Mesh {
public:
    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;  // optional; white when empty
    std::vector<uint32_t> indices;
    uint32_t version = 1;
    const uint32_t id;

    Mesh();
    void MarkChanged() { ++version; }
    // Appends another mesh transformed by (t, r, s), tinted; flat normals are kept.
    void Append(const Mesh& other, Vec3 t = {}, Quat r = {}, Vec3 s = Vec3::One(), Color tint = {});
    // Gives back the room its vectors grew for appends to come: a mesh built of many parts
    // holds up to twice its size otherwise, for as long as it lives.
    void ShrinkToFit();

    // Primitives, centred on the origin, flat-shaded.
    static std::shared_ptr<Mesh> Box(Vec3 size = Vec3::One(), Color c = {});
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides = 12, Color c = {});
    static std::shared_ptr<Mesh> Cone(float radius, float height, int sides = 12, Color c = {});
    static std::shared_ptr<Mesh> Sphere(float radius, int rings = 6, int sides = 10, Color c = {});
    static std::shared_ptr<Mesh> Quad(float width, float depth, Color c = {});  // on the xz plane, facing up
};
