/*
 * Turns the gap between a popup and an icon into an offset on the popup's anchored position, then
 * tweens along it; both directions share Glide.
 */
#include "screens/PopupMotion.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {
// With x 100, width 200 and pivot 0.5 the pivot lies at 200.
Vec2 PivotPoint(const RectTransform* rt) {
    const Rect r = rt->LocalRect();
    return {r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
}

TweenHandle Glide(RectTransform* popup, Vec2 from, Vec2 to, float seconds) {
    // Set at once, so the popup is not seen at its old place before the first tween step.
    popup->anchoredPosition = from;
    return Tween::Value(
        0, 1, seconds, [popup, from, to](float t) { popup->anchoredPosition = from + (to - from) * t; },
        popup->transform());
}
}  // namespace

Vec2 PopupMotion::OffsetTo(const RectTransform* popup, const Transform* icon) {
    const RectTransform* target = icon ? icon->gameObject->GetComponent<RectTransform>() : nullptr;
    if (!popup || !target) return {0, 0};
    const Vec2 p = PivotPoint(popup), c = target->LocalRect().Center();
    return c - p;
}

TweenHandle PopupMotion::FlyFrom(RectTransform* popup, const Transform* icon, float seconds) {
    // Must be read before Glide moves the popup: with rest 0 and offset 300 the flight runs from
    // 300 back to 0.
    const Vec2 rest = popup->anchoredPosition;
    const Vec2 offset = OffsetTo(popup, icon);
    return Glide(popup, rest + offset, rest, seconds);
}

TweenHandle PopupMotion::FlyTo(RectTransform* popup, const Transform* icon, float seconds) {
    const Vec2 start = popup->anchoredPosition;
    const Vec2 offset = OffsetTo(popup, icon);
    return Glide(popup, start, start + offset, seconds);
}
