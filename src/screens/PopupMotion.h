// Popups that fly out of a HUD button and back into it. UI objects are placed by their
// rectangles, not by their transforms' positions, so "the button's position" is the centre
// of its rectangle on the canvas and the popup's anchored position carries the flight.
#pragma once
#include "engine/Math.h"
#include "engine/Tween.h"

class RectTransform;
class Transform;

class PopupMotion {
public:
    // Canvas units that move `popup`'s pivot onto the centre of `icon`'s rectangle; zero when
    // either has no rectangle.
    static Vec2 OffsetTo(const RectTransform* popup, const Transform* icon);
    // Puts the popup on the icon and moves it back to where it was laid out.
    static TweenHandle FlyFrom(RectTransform* popup, const Transform* icon, float seconds);
    // Moves the popup from where it is onto the icon.
    static TweenHandle FlyTo(RectTransform* popup, const Transform* icon, float seconds);
};
