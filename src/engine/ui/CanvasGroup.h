#pragma once
#include "engine/Component.h"
#include "engine/ComponentList.h"

// Fades and locks a whole UI subtree.
class CanvasGroup : public Component {
public:
    // Listed so that the renderer can tell once a frame whether any group fades what it holds.
    CanvasGroup() { ComponentList<CanvasGroup>::Add(this); }
    ~CanvasGroup() override { ComponentList<CanvasGroup>::Remove(this); }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
