#pragma once
#include "engine/Component.h"
#include "engine/ComponentList.h"
#include "engine/Math.h"

class Canvas;

// Anchored rectangle of a UI element, in canvas units, relative to the parent's rectangle.
class RectTransform : public Component {
public:
    // Listed so that the renderer finds the rotated elements once a frame.
    RectTransform() { ComponentList<RectTransform>::Add(this); }
    ~RectTransform() override { ComponentList<RectTransform>::Remove(this); }

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    void SetAnchors(Vec2 min, Vec2 max) {
        anchorMin = min;
        anchorMax = max;
    }
    // Stretch over the whole parent with the given insets.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {-(left + right), -(bottom + top)};
        anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
        pivot = {0.5f, 0.5f};
    }
    // The rectangle in canvas units (origin bottom-left of the canvas), without scale.
    Rect LocalRect() const;
    // The rectangle on screen in pixels, with the transforms' local scales applied about the
    // pivots (popups scale in and out).
    Rect ScreenRect() const;
    Canvas* canvas() const;
};
