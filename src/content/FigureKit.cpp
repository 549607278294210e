/*
 * Turns primitives into figure parts. Each Shape call merges one more primitive into that shape's
 * single mesh, and Part hangs the mesh on its own child object. MakeModel sets up the scaled root
 * that carries the animator and body renderer.
 */
#include "content/FigureKit.h"

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"

FigureKit::Shape& FigureKit::Shape::Add(const std::shared_ptr<Mesh>& prim, Vec3 at, Vec3 scale, Quat rot) {
    mesh->Append(*prim, at, rot, scale);
    return *this;
}

FigureKit::Shape& FigureKit::Shape::Box(Vec3 size, Color c, Vec3 at, Quat rot) {
    return Add(Mesh::Box(size, c), at, Vec3::One(), rot);
}

// Takes no rotation, so the scale stretches along the part's own axes: radius 0.5 with scale {1,
// 2, 1} is 1 wide and 2 tall.
FigureKit::Shape& FigureKit::Shape::Ball(float radius, Color c, Vec3 at, Vec3 scale, int rings, int sides) {
    return Add(Mesh::Sphere(radius, rings, sides, c), at, scale);
}

FigureKit::Shape& FigureKit::Shape::Rod(float radius, float length, Color c, Vec3 at, Quat rot, int sides) {
    return Add(Mesh::Cylinder(radius, length, sides, c), at, Vec3::One(), rot);
}

FigureKit::Shape& FigureKit::Shape::Spike(float radius, float length, Color c, Vec3 at, Quat rot, int sides) {
    return Add(Mesh::Cone(radius, length, sides, c), at, Vec3::One(), rot);
}

Transform* FigureKit::Pivot(const std::string& name, Transform* parent, Vec3 at, Quat rot) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform.SetLocalPosition(at);
    go->transform.SetLocalRotation(rot);
    return &go->transform;
}

Transform* FigureKit::Part(const std::string& name, Transform* parent, Vec3 at, const Shape& shape,
                           Quat rot) {
    Transform* t = Pivot(name, parent, at, rot);
    auto* r = t->gameObject->AddComponent<MeshRenderer>();
    // The shape is built: every figure of the board and every card portrait keeps it.
    shape.mesh->ShrinkToFit();
    // Shared, not copied: a later Add to the same Shape would change every part made from it.
    r->mesh = shape.mesh;
    return t;
}

// Leaves height, width and length at 0 for the caller to fill in.
void FigureKit::MakeModel(Figure& out, Transform* parent, float scale, void (*addStates)(Animator&)) {
    out.model = Pivot("Model", parent, {});
    // Parts below inherit this scale, so their offsets stay in unscaled units.
    out.model->SetLocalScale({scale, scale, scale});
    out.anim = out.model->gameObject->AddComponent<Animator>();
    addStates(*out.anim);
    out.body = out.model->gameObject->AddComponent<SkinnedMeshRenderer>();
}
