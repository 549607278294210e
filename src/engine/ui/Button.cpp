#include "engine/ui/Button.h"

#include "engine/ComponentList.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiFind.h"

// Listed so that the renderer finds the pressed ones without asking every element's parents.
Button::Button() {
    ComponentList<Button>::Add(this);
}

Button::~Button() {
    ComponentList<Button>::Remove(this);
    EventSystem::Forget(this);
}

bool Button::IsInteractable() const {
    if (!interactable || !isActiveAndEnabled()) return false;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (auto* g = UiFind::Get<CanvasGroup>(t->gameObject))
            if (!g->interactable) return false;
        if (UiFind::Get<Canvas>(t->gameObject)) break;
    }
    return true;
}

void Button::Click() {
    if (!IsInteractable()) return;
    // A listener may close the popup that owns this button: copy first.
    auto listeners = onClick_;
    for (auto& fn : listeners) fn();
}
