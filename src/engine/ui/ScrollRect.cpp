#include "engine/ui/ScrollRect.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
// Travel of the content's anchored position: content taller than the viewport can move by
// the difference.
Vec2 Travel(const ScrollRect* s) {
    auto* vp = s->GetComponent<RectTransform>();
    if (!vp || !s->content) return {};
    Rect v = vp->LocalRect(), c = s->content->LocalRect();
    return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}
}  // namespace

Vec2 ScrollRect::normalizedPosition() const {
    Vec2 t = Travel(this);
    if (!content) return {};
    // Content is anchored at the top-left: y grows as the player scrolls down.
    float ny = t.y > 0 ? 1 - content->anchoredPosition.y / t.y : 1;
    float nx = t.x > 0 ? -content->anchoredPosition.x / t.x : 0;
    return {Clamp01(nx), Clamp01(ny)};
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    Vec2 t = Travel(this);
    if (!content) return;
    if (horizontal) content->anchoredPosition.x = -Clamp01(p.x) * t.x;
    if (vertical) content->anchoredPosition.y = (1 - Clamp01(p.y)) * t.y;
}

void ScrollRect::ScrollBy(Vec2 d) {
    Vec2 t = Travel(this);
    if (!content) return;
    if (horizontal) content->anchoredPosition.x = Clamp(content->anchoredPosition.x + d.x, -t.x, 0.0f);
    if (vertical) content->anchoredPosition.y = Clamp(content->anchoredPosition.y + d.y, 0.0f, t.y);
}
