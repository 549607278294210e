#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Sprite.h"

// Anything the UI draws. `raycastTarget` graphics catch the pointer, so a popup's backdrop
// keeps presses away from the buttons under it.
class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    // Colour alpha times every CanvasGroup alpha up to the canvas.
    float EffectiveAlpha() const;
};

class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    std::shared_ptr<Sprite> sprite;  // null: a plain rectangle in `color`
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;
    bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top
    bool preserveAspect = false;
};

class Text : public Graphic {
public:
    enum class Align {
        UpperLeft,
        UpperCenter,
        UpperRight,
        MiddleLeft,
        MiddleCenter,
        MiddleRight,
        LowerLeft,
        LowerCenter,
        LowerRight
    };
    std::string text;
    float fontSize = 40;  // canvas units
    Align alignment = Align::MiddleCenter;
    Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
    float outlineWidth = 0;          // canvas units
    bool shrinkToFit = true;         // shrink (never grow) so the text stays inside its rectangle
    Text() { raycastTarget = false; }
};
