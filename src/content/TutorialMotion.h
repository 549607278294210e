// The tutorial's motion on the HUD: a hand that taps toward its button again and again, and a
// dimmed background whose hole follows the one shop button left on screen.
#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class GameObject;
class RectTransform;

class HandBob : public Component {
public:
    RectTransform* hand = nullptr;  // moved along y about its laid-out place
    float period = 0.8f;
    float reach = 34;  // canvas units toward the button at the bottom of a tap
    void LateUpdate() override;

private:
    float base_ = 0;
    bool haveBase_ = false;
};

// Four dim pieces around the first active target's rectangle (all of the screen when none is
// active). The pieces catch presses; the hole lets a press reach the button in it.
class Spotlight : public Component {
public:
    std::vector<GameObject*> targets;
    RectTransform* pieces[4] = {};  // below, above, left, right of the hole
    RectTransform* ring = nullptr;  // a bright frame round the hole
    float margin = 8;
    // Also at once when shown, so its first frame on screen already has the hole in place.
    void OnEnable() override { LateUpdate(); }
    void LateUpdate() override;
};
