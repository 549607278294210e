#pragma once
#include <memory>

#include "engine/Math.h"
#include "engine/Mesh.h"

// The engine's primitives, built once per process per shape and colour: every object that
// shows the same shape (a bullet's glow, a unit's team disc, a tree) holds the same mesh, so
// pooled objects build nothing and the renderer uploads each shape once and draws all its
// copies together. A shared mesh is never edited: build your own with `Mesh::` to change one.
namespace SharedMesh {
std::shared_ptr<Mesh> Box(Vec3 size, Color c = {});
std::shared_ptr<Mesh> Cylinder(float radius, float height, int sides = 12, Color c = {});
std::shared_ptr<Mesh> Cone(float radius, float height, int sides = 12, Color c = {});
std::shared_ptr<Mesh> Sphere(float radius, int rings = 6, int sides = 10, Color c = {});
std::shared_ptr<Mesh> Quad(float width, float depth, Color c = {});
// Meshes shared so far: each shape counts once however many objects hold it.
size_t Count();
}  // namespace SharedMesh
