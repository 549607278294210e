#pragma once
#include <memory>
#include <string>

#include "engine/Math.h"

// Surface look. On a MeshRenderer `color` multiplies the vertex colours. On a
// SkinnedMeshRenderer (a figure's body) it acts on every part below it: `tint` blends the
// parts toward `color` (1 = flat colour, for a hit flash) and `emission` is added (a glow for
// the held unit).
struct Material {
    std::string name;
    Color color;
    float tint = 0;
    Color emission{0, 0, 0, 0};
    bool unlit = false;
    static std::shared_ptr<Material> Make(std::string name, Color color, float tint = 0,
                                          Color emission = {0, 0, 0, 0}) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        m->tint = tint;
        m->emission = emission;
        return m;
    }
};
