#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

class RectTransform;

// Drags its content inside its own rectangle (the viewport); children outside are clipped.
class ScrollRect : public Component {
public:
    RectTransform* content = nullptr;
    bool vertical = true;
    bool horizontal = false;
    // 0 = bottom/left end, 1 = top/right end of the travel.
    Vec2 normalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    void ScrollBy(Vec2 canvasDelta);
};
