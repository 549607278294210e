#pragma once
#include <vector>

#include "engine/Math.h"

// The primary pointer (mouse button 0 or the first touch), in screen pixels with the origin at
// the bottom-left. Back ends queue raw events at any time; each frame applies the moves and at
// most one press or release, so a press and a release that arrive together are still seen in
// two frames, as game code polling Down/Up expects.
class Input {
public:
    enum class EventType { Down, Move, Up };
    struct PointerEvent {
        EventType type;
        float x, y;
    };
    static void QueuePointer(EventType type, float x, float y);
    static bool GetMouseButtonDown(int button) { return button == 0 && down_; }
    static bool GetMouseButton(int button) { return button == 0 && held_; }
    static bool GetMouseButtonUp(int button) { return button == 0 && up_; }
    static Vec3 mousePosition() { return {position_.x, position_.y, 0}; }
    static Vec2 pointer() { return position_; }
    static bool pointerDown() { return held_; }

    // Engine internals.
    static void BeginFrame();
    static void ResetAll();

private:
    static inline std::vector<PointerEvent> queue_;
    static inline Vec2 position_;
    static inline bool held_ = false, down_ = false, up_ = false;
};
