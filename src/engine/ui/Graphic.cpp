#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

float Graphic::EffectiveAlpha() const {
    float a = color.a;
    for (const Transform* t = transform(); t; t = t->parent()) {
        if (auto* g = t->gameObject->GetComponent<CanvasGroup>()) a *= g->alpha;
        if (t->gameObject->GetComponent<Canvas>()) break;
    }
    return a;
}
