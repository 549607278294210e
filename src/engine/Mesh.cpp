/*
 * Builds flat-shaded solids triangle by triangle and joins meshes into larger ones. The primitives
 * pass their corners through QuadFace and Tri, which give each triangle three vertices of its own,
 * so positions, normals and colors grow in step and the indices point into them. Corner order
 * decides both the winding and the normal, so a face listed the wrong way round points inward.
 * Append works on finished meshes: it transforms the vertices and shifts the indices.
 */
#include "engine/Mesh.h"

#include <cmath>

namespace {
// Incremented before use, so the first mesh gets id 1.
uint32_t nextMeshId = 0;

// A triangle whose cross product is no longer than 1e-5 gets a zero normal, because Normalized
// won't divide by so small a length.
void Tri(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Color col) {
    // Left-handed winding as seen from outside: the normal follows (b - a) x (c - a).
    Vec3 n = Vec3::Cross(b - a, c - a).Normalized();
    // Taken before the pushes: with 6 vertices present, the new triangle uses 6, 7 and 8.
    auto base = static_cast<uint32_t>(m.positions.size());
    for (Vec3 p : {a, b, c}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(col);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// Point i of a circle of `sides` points at height y, for round solids.
Vec3 RimPoint(int i, int sides, float radius, float y) {
    // i may equal `sides`: that is a full turn, which closes the last side on the first.
    float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    return {std::cos(a) * radius, y, std::sin(a) * radius};
}

// The corners must run round the face in order and lie in one plane, or the halves either side of
// the a-c diagonal get different normals.
void QuadFace(Mesh& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Color col) {
    Tri(m, a, b, c, col);
    Tri(m, a, c, d, col);
}
}  // namespace

Mesh::Mesh() : id(++nextMeshId) {}

// `o` must be a different mesh, since the loop is bounded by a vector that it would otherwise be
// growing.
void Mesh::Append(const Mesh& o, Vec3 t, Quat r, Vec3 s, Color tint) {
    auto base = static_cast<uint32_t>(positions.size());
    for (size_t i = 0; i < o.positions.size(); ++i) {
        positions.push_back(t + r * Vec3::Scale(o.positions[i], s));
        Vec3 n = i < o.normals.size() ? o.normals[i] : Vec3::Up();
        // Normals under non-uniform scale: scale by the inverse, then renormalise.
        Vec3 inv{s.x != 0 ? n.x / s.x : 0, s.y != 0 ? n.y / s.y : 0, s.z != 0 ? n.z / s.z : 0};
        // With s = (2, 1, 1), the normal (0.71, 0.71, 0) becomes (0.35, 0.71, 0), then (0.45,
        // 0.89, 0) at unit length.
        normals.push_back((r * inv).Normalized());
        Color c = i < o.colors.size() ? o.colors[i] : Color{};
        colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
    }
    for (uint32_t idx : o.indices) indices.push_back(base + idx);
    MarkChanged();
}

void Mesh::ShrinkToFit() {
    positions.shrink_to_fit();
    normals.shrink_to_fit();
    colors.shrink_to_fit();
    indices.shrink_to_fit();
}

std::shared_ptr<Mesh> Mesh::Box(Vec3 size, Color c) {
    auto m = std::make_shared<Mesh>();
    Vec3 h = size * 0.5f;
    // Corners i and i + 4 differ only in the sign of z.
    Vec3 p[8] = {{-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, h.y, -h.z}, {-h.x, h.y, -h.z},
                 {-h.x, -h.y, h.z},  {h.x, -h.y, h.z},  {h.x, h.y, h.z},  {-h.x, h.y, h.z}};
    QuadFace(*m, p[0], p[3], p[2], p[1], c);  // -z
    QuadFace(*m, p[5], p[6], p[7], p[4], c);  // +z
    QuadFace(*m, p[4], p[7], p[3], p[0], c);  // -x
    QuadFace(*m, p[1], p[2], p[6], p[5], c);  // +x
    QuadFace(*m, p[3], p[7], p[6], p[2], c);  // +y
    QuadFace(*m, p[4], p[0], p[1], p[5], c);  // -y
    return m;
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int sides, Color c) {
    auto m = std::make_shared<Mesh>();
    float hy = height * 0.5f;
    for (int i = 0; i < sides; ++i) {
        Vec3 b0 = RimPoint(i, sides, radius, -hy), b1 = RimPoint(i + 1, sides, radius, -hy);
        Vec3 t0{b0.x, hy, b0.z}, t1{b1.x, hy, b1.z};
        QuadFace(*m, b0, t0, t1, b1, c);
        // The caps go round the rim in opposite directions so that one faces up and the other
        // down.
        Tri(*m, {0, hy, 0}, t1, t0, c);
        Tri(*m, {0, -hy, 0}, b0, b1, c);
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Cone(float radius, float height, int sides, Color c) {
    auto m = std::make_shared<Mesh>();
    float hy = height * 0.5f;
    for (int i = 0; i < sides; ++i) {
        Vec3 b0 = RimPoint(i, sides, radius, -hy), b1 = RimPoint(i + 1, sides, radius, -hy);
        Tri(*m, b0, {0, hy, 0}, b1, c);
        Tri(*m, {0, -hy, 0}, b0, b1, c);
    }
    return m;
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int rings, int sides, Color c) {
    auto m = std::make_shared<Mesh>();
    auto P = [&](int ring, int side) {
        float th = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        float ph = 2 * kPi * static_cast<float>(side) / static_cast<float>(sides);
        return Vec3{std::sin(th) * std::cos(ph) * radius, std::cos(th) * radius,
                    std::sin(th) * std::sin(ph) * radius};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            // At the top ring a and b meet in the pole, at the bottom ring cc and d do, so one
            // triangle fills each of those cells. With 6 rings and 10 sides that makes 10 + 80 +
            // 10 = 100 triangles.
            Vec3 a = P(r, s), b = P(r, s + 1), cc = P(r + 1, s + 1), d = P(r + 1, s);
            if (r == 0)
                Tri(*m, a, cc, d, c);
            else if (r == rings - 1)
                Tri(*m, a, b, d, c);
            else
                QuadFace(*m, a, b, cc, d, c);
        }
    return m;
}

std::shared_ptr<Mesh> Mesh::Quad(float w, float d, Color c) {
    auto m = std::make_shared<Mesh>();
    float hx = w * 0.5f, hz = d * 0.5f;
    QuadFace(*m, {-hx, 0, -hz}, {-hx, 0, hz}, {hx, 0, hz}, {hx, 0, -hz}, c);
    return m;
}
