/*
 * Keeps UI inside the screen's safe area in one of two ways: a plain rectangle is anchored to the
 * area, while scrolling content has its children moved down by the top inset. Awake finds the
 * rectangle and canvas that Refresh depends on, then calls it.
 */
#include "screens/SafeArea.h"

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {
Canvas* NearestCanvas(Transform* t) {
    // The walk begins at the object itself, so its own canvas wins over a parent's.
    for (; t; t = t->parent())
        if (auto* c = t->gameObject->GetComponent<Canvas>()) return c;
    return nullptr;
}
}  // namespace

void SafeArea::Awake() {
    safeAreaRect = gameObject->GetComponent<RectTransform>();
    canvas = NearestCanvas(transform());
    Refresh();
}

Rect SafeArea::GetSafeArea() {
    return Screen::safeArea;
}

void SafeArea::Refresh() {
    const Rect area = GetSafeArea();
    // Leaves the last area unrecorded, so a later call can still apply it.
    if (!canvas || !safeAreaRect) return;
    if (area.x == lastSafeArea.x && area.y == lastSafeArea.y && area.width == lastSafeArea.width &&
        area.height == lastSafeArea.height)
        return;
    UpdateSizeToSafeArea(area);
    lastSafeArea = area;
}

void SafeArea::UpdateSizeToSafeArea(Rect area) {
    if (isScrollingContent) {
        // Once in the component's life, even if the safe area changes later.
        if (isUpdatedScrolling) return;
        const float top = GetTopDistance(transform());
        for (Transform* child : transform()->children())
            if (auto* rt = child->gameObject->GetComponent<RectTransform>())
                rt->anchoredPosition = rt->anchoredPosition + Vec2{0, -1} * top;
        isUpdatedScrolling = true;
        return;
    }
    const float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    safeAreaRect->anchoredPosition = {0, 0};
    safeAreaRect->sizeDelta = {0, 0};
    // Anchors are fractions of the screen: at height 2000, an area from y 100 with height 1800
    // gives 0.05 and 0.95. With the offsets zeroed above, the rectangle matches its anchors
    // exactly.
    safeAreaRect->anchorMin = {area.x / w, area.y / h};
    safeAreaRect->anchorMax = {(area.x + area.width) / w, (area.y + area.height) / h};
}

float SafeArea::GetTopDistance(Transform* t) {
    const Canvas* scaler = NearestCanvas(t);
    const float h = static_cast<float>(Screen::height);
    if (!scaler || h <= 0) return 0;
    const Rect area = Screen::safeArea;
    // Converts the top inset from pixels to canvas units: height 2000, area top at 1900 and
    // reference height 1000 give 100 * 1000 / 2000 = 50.
    return (h - (area.y + area.height)) * scaler->referenceResolution.y / h;
}
