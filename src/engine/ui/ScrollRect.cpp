#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentList.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace {
constexpr float kStopSpeed = 1;  // canvas units per second: slower than this is at rest
}  // namespace

// Listed so that the renderer finds the clipping ones without asking every element's parents.
ScrollRect::ScrollRect() {
    ComponentList<ScrollRect>::Add(this);
}

ScrollRect::~ScrollRect() {
    ComponentList<ScrollRect>::Remove(this);
    EventSystem::Forget(this);
}

// Content taller than the viewport can move by the difference.
Vec2 ScrollRect::Travel() const {
    auto* vp = GetComponent<RectTransform>();
    if (!vp || !content) return {};
    Rect v = vp->LocalRect(), c = content->LocalRect();
    return {std::max(0.0f, c.width - v.width), std::max(0.0f, c.height - v.height)};
}

Vec2 ScrollRect::ScrollBy(Vec2 d) {
    Vec2 t = Travel();
    if (!content) return {};
    const Vec2 before = content->anchoredPosition;
    if (horizontal) content->anchoredPosition.x = Clamp(before.x + d.x, -t.x, 0.0f);
    if (vertical) content->anchoredPosition.y = Clamp(before.y + d.y, 0.0f, t.y);
    return content->anchoredPosition - before;
}

void ScrollRect::OnBeginDrag() {
    dragging_ = true;
    velocity = {};
}

void ScrollRect::OnDrag(Vec2 d, float dt) {
    if (!dragging_) return;
    const Vec2 moved = ScrollBy(d);
    if (dt <= 0) return;
    // Smoothed over the last few frames, so one uneven frame does not fling the list.
    const Vec2 now = moved * (1 / dt);
    const float k = Clamp01(dt * 10);
    velocity = velocity + (now - velocity) * k;
}

void ScrollRect::OnEndDrag() {
    dragging_ = false;
    if (!inertia) velocity = {};
}

void ScrollRect::LateUpdate() {
    if (dragging_ || (velocity.x == 0 && velocity.y == 0)) return;
    const float dt = Time::unscaledDeltaTime;
    if (dt <= 0) return;
    const Vec2 wanted = velocity * dt;
    const Vec2 moved = ScrollBy(wanted);
    // At an end (or along a switched-off direction) the glide stops.
    if (std::fabs(moved.x) < std::fabs(wanted.x) * 0.5f) velocity.x = 0;
    if (std::fabs(moved.y) < std::fabs(wanted.y) * 0.5f) velocity.y = 0;
    velocity = velocity * std::pow(decelerationRate, dt);
    if (std::fabs(velocity.x) < kStopSpeed) velocity.x = 0;
    if (std::fabs(velocity.y) < kStopSpeed) velocity.y = 0;
}
