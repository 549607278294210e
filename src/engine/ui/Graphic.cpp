/*
 * Works out a graphic's opacity and finds its rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFind.h"

float Graphic::EffectiveAlpha() const {
    float a = color.a;
    for (const Transform* t = transform(); t; t = t->parent()) {
        // A colour alpha of 0.8 under two groups at 0.5 gives 0.2; the canvas object's own group
        // is included.
        if (auto* g = UiFind::Get<CanvasGroup>(t->gameObject)) a *= g->alpha;
        if (UiFind::Get<Canvas>(t->gameObject)) break;
    }
    return a;
}

RectTransform* Graphic::rectTransform() const {
    if (rect_ == nullptr) rect_ = UiFind::Get<RectTransform>(gameObject);
    return rect_;
}
