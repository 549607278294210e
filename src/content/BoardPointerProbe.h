#pragma once
#include "engine/Component.h"

class Transform;

// Follows the pointer over the board until the board input of the battle takes over: casts
// the pointer ray against the board layer, moves the highlight over the slot under it and logs
// presses, drags and releases with that slot.
class BoardPointerProbe : public Component {
public:
    Transform* highlight = nullptr;
    void Update() override;

private:
    int SlotUnderPointer(bool& enemySide) const;
    bool dragging_ = false;
    int lastSlot_ = -2;
};
