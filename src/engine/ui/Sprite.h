#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

// A picture drawn from shapes in code (no image files): coordinates are fractions of the
// image's rectangle, origin bottom-left.
struct SpriteShape {
    enum class Kind { Rect, RoundRect, Circle, Ring, Triangle, Star };
    Kind kind = Kind::Rect;
    Rect rect{0, 0, 1, 1};
    Color color;
    float radius = 0.2f;  // RoundRect corner (fraction of the shorter side); Ring thickness
    Vec2 a, b, c;         // Triangle corners
    int points = 5;       // Star
    float inner = 0.45f;  // Star inner radius fraction

    static SpriteShape Of(Kind kind, Rect r, Color c, float radius = 0.2f) {
        SpriteShape s;
        s.kind = kind;
        s.rect = r;
        s.color = c;
        s.radius = radius;
        return s;
    }
    static SpriteShape Disc(Rect r, Color c) { return Of(Kind::Circle, r, c); }
    static SpriteShape Round(Rect r, Color c, float radius) { return Of(Kind::RoundRect, r, c, radius); }
    static SpriteShape Tri(Vec2 a, Vec2 b, Vec2 c, Color col) {
        SpriteShape s = Of(Kind::Triangle, {0, 0, 1, 1}, col);
        s.a = a;
        s.b = b;
        s.c = c;
        return s;
    }
    static SpriteShape StarIn(Rect r, Color c, int points, float inner) {
        SpriteShape s = Of(Kind::Star, r, c);
        s.points = points;
        s.inner = inner;
        return s;
    }
};

class Mesh;

// A picture of a 3D figure. A renderer draws it off screen once, the first time it is shown,
// and keeps it: `underlay` shapes, the picture in `area`, `overlay` shapes over it. A back end
// that draws nothing (headless) never renders it, and the sprite's own shapes stay its picture.
struct SpritePortrait {
    struct Part {
        std::shared_ptr<Mesh> mesh;
        Mat4 model;  // in the figure's space
        Color color{1, 1, 1};
    };
    std::vector<Part> parts;
    Vec3 eye, target;         // the camera, in the figure's space
    float fieldOfView = 30;   // degrees, vertical
    bool silhouette = false;  // every part flat in `silhouetteColor`
    Color silhouetteColor{0, 0, 0};
    Rect area{0, 0, 1, 1};  // where the picture goes, as the shapes' rectangles
    std::vector<SpriteShape> underlay, overlay;
};

struct Sprite {
    std::string name;
    std::vector<SpriteShape> shapes;
    std::shared_ptr<const SpritePortrait> portrait;  // drawn instead of `shapes` once rendered
    // Makes `portrait` the first time a renderer asks for it: a portrait is a whole figure, dear
    // to build, and most sprites that have one are not shown for a while, headless never.
    std::function<std::shared_ptr<const SpritePortrait>()> makePortrait;
    const std::shared_ptr<const SpritePortrait>& Portrait() {
        if (!portrait && makePortrait) portrait = std::exchange(makePortrait, nullptr)();
        return portrait;
    }
    static std::shared_ptr<Sprite> Solid(std::string name, Color c) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        SpriteShape sh;
        sh.color = c;
        s->shapes.push_back(sh);
        return s;
    }
    static std::shared_ptr<Sprite> Rounded(std::string name, Color c, float radius = 0.25f) {
        auto s = std::make_shared<Sprite>();
        s->name = std::move(name);
        SpriteShape sh;
        sh.kind = SpriteShape::Kind::RoundRect;
        sh.color = c;
        sh.radius = radius;
        s->shapes.push_back(sh);
        return s;
    }
};
