#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFind.h"

Canvas* RectTransform::canvas() const {
    return UiFind::InParent<Canvas>(gameObject);
}

namespace {
const RectTransform* ParentRect(const RectTransform* rt) {
    Transform* p = rt->transform()->parent();
    return p ? UiFind::Get<RectTransform>(p->gameObject) : nullptr;
}

Rect Layout(const RectTransform* rt, Rect parent) {
    Vec2 amin{parent.x + rt->anchorMin.x * parent.width, parent.y + rt->anchorMin.y * parent.height};
    Vec2 amax{parent.x + rt->anchorMax.x * parent.width, parent.y + rt->anchorMax.y * parent.height};
    Vec2 size{amax.x - amin.x + rt->sizeDelta.x, amax.y - amin.y + rt->sizeDelta.y};
    Vec2 pivotPos{amin.x + (amax.x - amin.x) * rt->pivot.x + rt->anchoredPosition.x,
                  amin.y + (amax.y - amin.y) * rt->pivot.y + rt->anchoredPosition.y};
    return {pivotPos.x - size.x * rt->pivot.x, pivotPos.y - size.y * rt->pivot.y, size.x, size.y};
}

Rect CanvasRect(const RectTransform* rt) {
    Canvas* c = rt->canvas();
    Vec2 s = c ? c->canvasSize() : Vec2{0, 0};
    return {0, 0, s.x, s.y};
}

// Scaled rectangle: the rectangle as laid out, scaled about its own pivot by its own scale, then
// by each ancestor's about that ancestor's pivot, as a transform's scale carries its children:
// a popup growing from zero grows its fixed-size panel and buttons too, not only what stretches.
Rect ScaledRect(const RectTransform* rt) {
    Rect r = rt->LocalRect();
    for (const RectTransform* level = rt; level != nullptr; level = ParentRect(level)) {
        const Vec3 s = level->transform()->localScale();
        if (s.x == 1 && s.y == 1) continue;
        const Rect laid = level == rt ? r : level->LocalRect();
        const float px = laid.x + laid.width * level->pivot.x, py = laid.y + laid.height * level->pivot.y;
        r = {px + (r.x - px) * s.x, py + (r.y - py) * s.y, r.width * s.x, r.height * s.y};
    }
    return r;
}
}  // namespace

Rect RectTransform::LocalRect() const {
    const RectTransform* parent = ParentRect(this);
    return Layout(this, parent ? parent->LocalRect() : CanvasRect(this));
}

Rect RectTransform::ScreenRect() const {
    Rect r = ScaledRect(this);
    Canvas* c = canvas();
    float k = c ? c->scaleFactor() : 1;
    Vec2 o = c ? c->screenOrigin() : Vec2{0, 0};
    return {o.x + r.x * k, o.y + r.y * k, r.width * k, r.height * k};
}
