#pragma once
#include "engine/Component.h"
#include "engine/Routine.h"

class Text;

// The life of a coin label: a quick pop, a rise, a fade, then back to its pool, so that a
// long battle reuses a handful of labels instead of leaving one behind per hit.
class FloatingCoinLabel : public Component {
public:
    Text* label = nullptr;
    float rise = 0.9f;       // world units
    float riseTime = 0.75f;  // seconds
    float fadeTime = 0.3f;

    void OnEnable() override;
    Routine CFloat();
};
