#pragma once

class GameObject;
class Transform;

// The grid of the preparation phase: a light frame around every ally slot, so the player sees
// where a unit can go. One merged mesh; the battle hides it when the fight starts.
class SlotGrid {
public:
    static GameObject* Build(Transform* parent);
};
