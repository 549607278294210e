#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class RectTransform;

// Drags its content inside its own rectangle (the viewport); children outside are clipped.
// The finger moves the content one to one once a press has travelled past the drag threshold
// (a shorter press stays a tap for whatever is under it); let go, the content glides on and
// slows down. It never leaves its travel: it stops at both ends.
class ScrollRect : public Component {
public:
    ScrollRect();
    ~ScrollRect() override;
    RectTransform* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    bool inertia = true;
    float decelerationRate = 0.135f;  // share of the glide speed left after a second
    Vec2 velocity;                    // canvas units per second, while gliding

    // Moves the content by `canvasDelta` (only along the enabled directions), stopping at the
    // ends; returns the distance actually moved.
    Vec2 ScrollBy(Vec2 canvasDelta);
    // How far the content can travel along each direction (0 when it fits the viewport).
    Vec2 Travel() const;

    // The pointer's drag, from the event system.
    void OnBeginDrag();
    void OnDrag(Vec2 canvasDelta, float dt);
    void OnEndDrag();
    bool isDragging() const { return dragging_; }

    void LateUpdate() override;

private:
    bool dragging_ = false;
};
