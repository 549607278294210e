#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

// Lays its active children out in rows of `columns` cells from its top-left corner, centred
// across its width, and makes itself as tall as the rows (a scroll view's content grows with
// its list). Laid out again every frame, so cells added or shown later take their places.
class GridLayoutGroup : public Component {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    int columns = 1;
    float paddingTop = 0, paddingBottom = 0;

    void SetLayout();
    // Also at once when shown: a page switched on mid-frame is drawn laid out.
    void OnEnable() override { SetLayout(); }
    void LateUpdate() override { SetLayout(); }
};
