#pragma once
#include "engine/Component.h"

// Fades and locks a whole UI subtree.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
