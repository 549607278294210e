/*
 * Turns the pointer state from Input into button presses, clicks and scroll drags. Hit testing
 * reads the draw list from its end, so what is painted last is hit first. A press picks its button
 * and scroll view once, and both stay in static state until release, unless a drag takes the press
 * away from the button.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentList.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFind.h"

namespace {
// Parents go in before their children, so children paint over them. An inactive object cuts off
// its whole subtree, while a disabled graphic leaves out only itself.
void Walk(GameObject* o, std::vector<Graphic*>& out) {
    if (!o->activeInHierarchy()) return;
    if (auto* g = UiFind::Get<Graphic>(o); g && g->isActiveAndEnabled()) out.push_back(g);
    for (Transform* c : o->transform.children()) Walk(c->gameObject, out);
}

bool BlocksRaycasts(const Graphic* g) {
    if (!g->raycastTarget) return false;
    for (const Transform* t = g->transform(); t; t = t->parent()) {
        if (auto* cg = UiFind::Get<CanvasGroup>(t->gameObject))
            if (!cg->blocksRaycasts) return false;
        // Breaking after the group check lets a group on the canvas object itself still count.
        if (UiFind::Get<Canvas>(t->gameObject)) break;
    }
    return true;
}

// Clipping by scroll views: a graphic outside its viewport can't be hit.
bool InsideViewports(const Graphic* g, Vec2 p) {
    // Starts at the parent, so a scroll view's own graphic is not tested against its own viewport
    // here. With nested views the point must lie in each of them.
    for (const Transform* t = g->transform()->parent(); t; t = t->parent()) {
        if (auto* s = UiFind::Get<ScrollRect>(t->gameObject))
            if (auto* rt = UiFind::Get<RectTransform>(s->gameObject); rt && !rt->ScreenRect().Contains(p))
                return false;
    }
    return true;
}
}  // namespace

void EventSystem::CollectDrawList(std::vector<Graphic*>& out) {
    static std::vector<Canvas*> canvases;
    canvases.clear();
    for (Canvas* c : ComponentList<Canvas>::All())
        if (!c->gameObject->isDestroyed() && c->gameObject->activeInHierarchy()) canvases.push_back(c);
    // Equal orders keep the order of their objects' creation (a stable sort would allocate a
    // buffer every frame).
    std::sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder ||
               (a->sortingOrder == b->sortingOrder && a->gameObject->id() < b->gameObject->id());
    });
    for (Canvas* c : canvases) {
        if (c->renderMode != Canvas::RenderMode::ScreenSpace) continue;
        // Nested canvases are drawn as part of their root canvas.
        Transform* p = c->transform()->parent();
        // The search starts at the parent because InParent looks at the given object first and
        // would find this canvas itself.
        if (p && UiFind::InParent<Canvas>(p->gameObject)) continue;
        Walk(c->gameObject, out);
    }
}

Graphic* EventSystem::RaycastTop(Vec2 screen) {
    static std::vector<Graphic*> list;
    list.clear();
    CollectDrawList(list);
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        Graphic* g = *it;
        if (!BlocksRaycasts(g)) continue;
        auto* rt = UiFind::Get<RectTransform>(g->gameObject);
        if (!rt || !rt->ScreenRect().Contains(screen) || !InsideViewports(g, screen)) continue;
        return g;
    }
    return nullptr;
}

float EventSystem::DragThreshold() {
    // About 1.6 mm at any density: a tap with a shaky finger stays a tap.
    return std::max(10.0f, 10.0f * Screen::dpi / 160.0f);
}

void EventSystem::ProcessPointer() {
    // Most frames: no finger on the screen, nothing pressed or lifted.
    if (!Input::GetMouseButtonDown(0) && !Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) return;
    Vec2 p = Input::pointer();
    if (Input::GetMouseButtonDown(0)) {
        Graphic* hit = RaycastTop(p);
        overUI_ = hit != nullptr;
        pressed_ = nullptr;
        if (scroll_ && scroll_->isDragging()) scroll_->OnEndDrag();
        scroll_ = nullptr;
        dragging_ = false;
        start_ = last_ = p;
        if (hit) {
            if (auto* b = hit->GetComponentInParent<Button>(); b && b->IsInteractable()) pressed_ = b;
            scroll_ = hit->GetComponentInParent<ScrollRect>();
            if (pressed_) pressed_->pressed_ = true;
            // A finger on a gliding list stops it, as it would stop a real strip of paper.
            if (scroll_) scroll_->velocity = {};
        }
    } else if (Input::GetMouseButton(0)) {
        const Vec2 d = p - last_;
        // Updated below the threshold too, so the content does not jump by the distance already
        // travelled when the drag begins.
        last_ = p;
        if (scroll_ && !dragging_) {
            const Vec2 from = p - start_;
            // The two axes are summed: with a threshold of 20, moving 12 across and 9 up makes 21
            // and starts the drag.
            if (std::fabs(from.x) + std::fabs(from.y) > DragThreshold()) {
                dragging_ = true;
                scroll_->OnBeginDrag();
                if (pressed_) {
                    pressed_->pressed_ = false;
                    pressed_ = nullptr;
                }
            }
        } else if (scroll_) {
            auto* rt = scroll_->GetComponent<RectTransform>();
            Canvas* c = rt ? rt->canvas() : nullptr;
            // Pointer movement is in pixels, the content moves in canvas units: at scale 2, 30
            // pixels become 15 units.
            float k = c ? c->scaleFactor() : 1;
            scroll_->OnDrag({d.x / k, d.y / k}, Time::unscaledDeltaTime);
        }
    }
    // Not an else branch, so a press and release within one frame still click.
    if (Input::GetMouseButtonUp(0)) {
        // The shared state is cleared before Click runs, so listeners find no button pressed;
        // overUI_ stays set until they return.
        Button* b = pressed_;
        pressed_ = nullptr;
        if (scroll_ && dragging_) scroll_->OnEndDrag();
        scroll_ = nullptr;
        dragging_ = false;
        if (b) {
            b->pressed_ = false;
            auto* rt = b->GetComponent<RectTransform>();
            if (b->IsInteractable() && rt && rt->ScreenRect().Contains(p)) b->Click();
        }
        overUI_ = false;
    }
}

// Drops the pointers without touching the objects behind them, so no drag end is reported. The
// next press overwrites start_ and last_.
void EventSystem::ResetAll() {
    overUI_ = false;
    pressed_ = nullptr;
    scroll_ = nullptr;
    dragging_ = false;
}
