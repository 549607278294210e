#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

struct Material;

// One shaped pulse of an effect part (a ring that widens, a beam that thins) that fades out,
// replayed every time the pooled effect is handed out again.
class EffectPulse : public Component {
public:
    std::shared_ptr<Material> material;  // this copy's own, its alpha is animated
    Vec3 fromScale{0.2f, 1, 0.2f};
    Vec3 toScale{1.6f, 1, 1.6f};
    float delay = 0;
    float duration = 0.5f;
    float startAlpha = 0.9f;
    float spin = 0;  // degrees per second about y

    void OnEnable() override;
    Routine CPulse();
};
