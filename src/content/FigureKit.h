#pragma once
#include <array>
#include <memory>
#include <string>

#include "content/Palette.h"
#include "engine/Math.h"
#include "engine/Mesh.h"

class Animator;
class GameObject;
class SkinnedMeshRenderer;
class Transform;

// Small helpers for figures made of primitives: a part is a child object with its own mesh,
// so that posers can move it on its own; a part's mesh is several primitives merged into one.
class FigureKit {
public:
    // A mesh under construction; every Add places one primitive in the part's own space.
    struct Shape {
        std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
        Shape& Add(const std::shared_ptr<Mesh>& prim, Vec3 at, Vec3 scale = Vec3::One(), Quat rot = {});
        Shape& Box(Vec3 size, Color c, Vec3 at, Quat rot = {});
        Shape& Ball(float radius, Color c, Vec3 at, Vec3 scale = Vec3::One(), int rings = 6, int sides = 10);
        Shape& Rod(float radius, float length, Color c, Vec3 at, Quat rot = {}, int sides = 8);
        Shape& Spike(float radius, float length, Color c, Vec3 at, Quat rot = {}, int sides = 6);
    };

    // A pivot object (no mesh) under `parent` at `at`.
    static Transform* Pivot(const std::string& name, Transform* parent, Vec3 at, Quat rot = {});
    // A part: a pivot carrying a renderer for `shape`.
    static Transform* Part(const std::string& name, Transform* parent, Vec3 at, const Shape& shape,
                           Quat rot = {});

    // The animated root of a figure: the battle turns it, the body material acts below it.
    struct Figure {
        Transform* model = nullptr;
        Animator* anim = nullptr;
        SkinnedMeshRenderer* body = nullptr;
        float height = 0;  // world units, level scale included
        float width = 0;
        float length = 0;
    };
    // "Model" under `parent` with its animator (states from `addStates`), body renderer and
    // a poser of type P reading that animator.
    template <class P>
    static P* BeginFigure(Figure& out, Transform* parent, float scale, void (*addStates)(Animator&)) {
        MakeModel(out, parent, scale, addStates);
        return AttachPoser<P>(out);
    }

    // One set of part meshes per unit level, built on first use and shared by every copy.
    template <class T>
    static const T& PerLevel(int lv, T (*make)(int)) {
        static std::array<std::unique_ptr<T>, Palette::kLevels> cache;
        auto& slot = cache[static_cast<size_t>(Clamp(lv, 1, Palette::kLevels) - 1)];
        if (!slot) slot = std::make_unique<T>(make(lv));
        return *slot;
    }

    // Rotations that turn a primitive's +y axis onto a direction.
    static Quat AlongZ() { return Quat::Euler(90, 0, 0); }
    static Quat AlongMinusZ() { return Quat::Euler(-90, 0, 0); }
    static Quat AlongX() { return Quat::Euler(0, 0, -90); }

private:
    static void MakeModel(Figure& out, Transform* parent, float scale, void (*addStates)(Animator&));
    template <class P>
    static P* AttachPoser(Figure& out);
};

#include "engine/Application.h"
#include "engine/GameObject.h"

template <class P>
P* FigureKit::AttachPoser(Figure& out) {
    auto* poser = out.model->gameObject->AddComponent<P>();
    poser->anim = out.anim;
    // Nobody sees a pose in batch mode: the frame loop need not call the poser at all.
    if (Application::isBatchMode) poser->SetEnabled(false);
    return poser;
}
