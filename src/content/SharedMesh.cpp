/*
 * Hands out engine primitives through one process-wide map from shape, sizes and colour to a
 * finished mesh. The first request for a key builds the mesh, and later ones return the same
 * pointer. The map keeps its own reference and nothing is removed, so meshes stay alive when their
 * last user goes and Count never falls.
 */
#include "content/SharedMesh.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <map>

namespace {
enum class Kind : uint32_t { BOX, CYLINDER, CONE, SPHERE, QUAD };

// Everything that shapes a primitive, floats by their bits: equal keys build equal meshes.
using Key = std::array<uint32_t, 8>;

// -0.0f compares equal to 0.0f, so the assignment turns the bits 0x80000000 into 0. Other values
// must match bit for bit to share a mesh.
uint32_t Bits(float v) {
    if (v == 0.0f) v = 0.0f;  // -0 and +0 build the same mesh
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);  // the web's libc++ has no std::bit_cast
    return bits;
}

Key MakeKey(Kind kind, float a, float b, float c, Color col) {
    return {static_cast<uint32_t>(kind), Bits(a), Bits(b), Bits(c), Bits(col.r), Bits(col.g), Bits(col.b),
            Bits(col.a)};
}

std::map<Key, std::shared_ptr<Mesh>>& Shelf() {
    static std::map<Key, std::shared_ptr<Mesh>> shelf;
    return shelf;
}

template <class Make>
std::shared_ptr<Mesh> Shared(const Key& key, Make make) {
    // A new key gets an empty pointer, which is how a first request is recognised. The reference
    // writes the built mesh straight into the map.
    auto& slot = Shelf()[key];
    if (!slot) slot = make();
    return slot;
}
}  // namespace

namespace SharedMesh {
std::shared_ptr<Mesh> Box(Vec3 size, Color c) {
    return Shared(MakeKey(Kind::BOX, size.x, size.y, size.z, c), [&] { return Mesh::Box(size, c); });
}

std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides, Color c) {
    return Shared(MakeKey(Kind::CYLINDER, radius, height, static_cast<float>(sides), c),
                  [&] { return Mesh::Cylinder(radius, height, sides, c); });
}

std::shared_ptr<Mesh> Cone(float radius, float height, int sides, Color c) {
    return Shared(MakeKey(Kind::CONE, radius, height, static_cast<float>(sides), c),
                  [&] { return Mesh::Cone(radius, height, sides, c); });
}

std::shared_ptr<Mesh> Sphere(float radius, int rings, int sides, Color c) {
    Key key = MakeKey(Kind::SPHERE, radius, static_cast<float>(rings), static_cast<float>(sides), c);
    return Shared(key, [&] { return Mesh::Sphere(radius, rings, sides, c); });
}

std::shared_ptr<Mesh> Quad(float width, float depth, Color c) {
    return Shared(MakeKey(Kind::QUAD, width, depth, 0, c), [&] { return Mesh::Quad(width, depth, c); });
}

size_t Count() { return Shelf().size(); }
}  // namespace SharedMesh
