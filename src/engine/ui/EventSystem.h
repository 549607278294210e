#pragma once
#include <vector>

#include "engine/Math.h"

class Graphic;
class Button;
class Canvas;
class ScrollRect;

// Routes the primary pointer to the UI: the topmost raycast graphic under a press decides
// which button (if any) is pressed; the click comes on release over the same button. Drags
// that start in a scroll view scroll it and cancel the press.
class EventSystem {
public:
    // Every visible graphic in draw order: screen canvases by sorting order (then creation),
    // each canvas depth-first. World-space canvases are left to the 3D pass.
    static void CollectDrawList(std::vector<Graphic*>& out);
    static Graphic* RaycastTop(Vec2 screen);
    // True while the current press began on a UI graphic (the board ignores such presses).
    static bool IsPointerOverUI() { return overUI_; }
    static Button* pressedButton() { return pressed_; }

    // Engine internals.
    static void Forget(const Button* b) {
        if (pressed_ == b) pressed_ = nullptr;
    }
    static void Forget(const ScrollRect* s) {
        if (scroll_ == s) scroll_ = nullptr;
    }
    // Screen pixels a press must travel before it drags a scroll view instead of tapping.
    static float DragThreshold();
    static void ProcessPointer();
    static void ResetAll();

private:
    static inline bool overUI_ = false;
    static inline Button* pressed_ = nullptr;
    static inline ScrollRect* scroll_ = nullptr;
    static inline Vec2 start_, last_;
    static inline bool dragging_ = false;
};
