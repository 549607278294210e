#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Sprite.h"

// Anything the UI draws. `raycastTarget` graphics catch the pointer, so a popup's backdrop
// keeps presses away from the buttons under it.
class RectTransform;
class Image;
class Text;

class Graphic : public Component {
public:
    Color color;
    bool raycastTarget = true;
    // Colour alpha times every CanvasGroup alpha up to the canvas.
    float EffectiveAlpha() const;

    // Asked of every element on every frame by the renderer, so answered without a
    // dynamic_cast or a search of the object's components.
    const Image* asImage() const;
    const Text* asText() const;
    // The object's RectTransform (its first, as GetComponent finds it), or null. Kept once found:
    // an object's components stay until it dies, and one added later is never the first.
    RectTransform* rectTransform() const;

protected:
    enum class Kind : uint8_t { Other, Image, Text };
    explicit Graphic(Kind kind = Kind::Other) : kind_(kind) {}

private:
    Kind kind_;
    mutable RectTransform* rect_ = nullptr;
};

class Image : public Graphic {
public:
    Image() : Graphic(Kind::Image) {}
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
    Text() : Graphic(Kind::Text) { raycastTarget = false; }
};

inline const Image* Graphic::asImage() const {
    return kind_ == Kind::Image ? static_cast<const Image*>(this) : nullptr;
}
inline const Text* Graphic::asText() const {
    return kind_ == Kind::Text ? static_cast<const Text*>(this) : nullptr;
}
