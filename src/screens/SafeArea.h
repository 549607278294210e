// Fits a UI panel to the part of the screen free of notches, rounded corners and home bars, or
// (scrolling content) lowers its children once below the top cut-out.
#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class Canvas;
class RectTransform;
class Transform;

class SafeArea : public Component {
public:
    bool isScrollingContent = false;  // a list: shift its children instead of re-anchoring the panel

    void Awake() override;
    // The engine has no "rectangle changed" notice: the check runs every frame and costs four
    // comparisons when nothing changed.
    void Update() override { Refresh(); }

    // The top cut-out's height in the canvas's reference units.
    static float GetTopDistance(Transform* t);

private:
    void Refresh();
    static Rect GetSafeArea();
    void UpdateSizeToSafeArea(Rect area);

    RectTransform* safeAreaRect = nullptr;
    Canvas* canvas = nullptr;
    bool isUpdatedScrolling = false;
    Rect lastSafeArea{0, 0, 0, 0};
};
