#pragma once
#include "engine/Component.h"
#include "engine/ComponentList.h"
#include "engine/Math.h"

// Root of a UI tree. Screen-space canvases scale with the screen against a reference
// resolution (blend of width and height by `matchWidthOrHeight`, logarithmic as the usual
// canvas scalers do); world-space canvases place their children by transform and draw text at
// `worldUnitsPerUnit` world units per canvas unit.
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpace, WorldSpace };
    Canvas() { ComponentList<Canvas>::Add(this); }
    ~Canvas() override { ComponentList<Canvas>::Remove(this); }
    RenderMode renderMode = RenderMode::ScreenSpace;
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    // Instead of the blend: the whole reference resolution always fits (tall phones get more
    // height, tablets more width), as the "expand" mode of the usual canvas scalers.
    bool expand = false;
    int sortingOrder = 0;
    float worldUnitsPerUnit = 0.01f;
    // Screen-space canvases can be fitted into a sub-rectangle of the screen (the safe area).
    bool fitSafeArea = false;
    // The canvas covers the whole screen but takes its scale from the safe area, so that a
    // panel fitted to the safe area (SafeArea) still holds the whole reference resolution.
    bool scaleToSafeArea = false;

    float scaleFactor() const;
    Vec2 canvasSize() const;    // canvas units
    Vec2 screenOrigin() const;  // pixels

private:
    Rect screenRect() const;  // pixels: the whole screen, or the safe area when fitted to it
};
