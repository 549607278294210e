#pragma once

class GameObject;
class Image;
class Transform;

// The hp bar over a unit: a small world-space canvas with a dark back, the fill image (its
// picture is the side's, set by the unit's Init) and a round badge with the unit's level.
class UnitHud {
public:
    struct Result {
        GameObject* hpObj = nullptr;
        Image* fill = nullptr;
    };
    static Result Build(Transform* unitRoot, float height, int lv);
    // Children of hpObj: the bar's dark back and its fill.
    static constexpr const char* kBackName = "back";
    static constexpr const char* kFillName = "fill";
};
