#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

// Keeps a world-space label beside its parent as the camera sees it (along the camera's
// right and the world's up), whatever way the unit below faces: enemies are turned half round,
// and a plain local offset would put their badge on the other side of the bar.
class BillboardOffset : public Component {
public:
    Vec2 offset;  // world units: x along the camera's right, y up
    void LateUpdate() override;
};
