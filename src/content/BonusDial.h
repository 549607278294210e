#pragma once
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "records/XBonus.h"

struct Sprite;

// The result screen's bonus dial: eight segments 45 degrees apart, centred from the top going
// clockwise (the way the arrow turns). The arrow test reads angles on (-360, 0], so the top
// segment is listed twice, at 0 and at -360: once for each side of the top.
class BonusDial {
public:
    static constexpr int kSegments = 8;
    static constexpr float kStep = 360.0f / kSegments;
    // Multiplier of segment i, clockwise from the top: the x5 is the rare one.
    static int Multiplier(int segment);
    static std::vector<XBonus> Segments();
    static Color SegmentColor(int multiplier);
    // The wheel, as seen: rim, coloured wedges, separators and studs. Square.
    static std::shared_ptr<Sprite> Wheel();
    // The arrow pointing up from the hub at the wheel's centre; square, same size as the wheel.
    static std::shared_ptr<Sprite> Arrow();
};
