#include "content/TutorialMotion.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"

void HandBob::LateUpdate() {
    if (!hand) return;
    if (!haveBase_) {
        base_ = hand->anchoredPosition.y;
        haveBase_ = true;
    }
    // A quick press down and a slower lift: reads as a finger tapping.
    const double phase = std::fmod(Time::time, static_cast<double>(period)) / period;
    const float t = static_cast<float>(phase);
    const float down = t < 0.35f ? std::sin(t / 0.35f * kPi * 0.5f) : std::cos((t - 0.35f) / 0.65f * kPi * 0.5f);
    hand->anchoredPosition.y = base_ - reach * down;
}

namespace {
constexpr float kRingSpread = 1.2f;

void Place(RectTransform* rt, float x0, float y0, float x1, float y1) {
    if (!rt) return;
    rt->SetAnchors({0, 0}, {0, 0});
    rt->pivot = {0, 0};
    rt->anchoredPosition = {x0, y0};
    rt->sizeDelta = {std::fmax(0.0f, x1 - x0), std::fmax(0.0f, y1 - y0)};
}
}  // namespace

void Spotlight::LateUpdate() {
    auto* own = GetComponent<RectTransform>();
    if (!own) return;
    const Rect area = own->LocalRect();
    // Past the canvas's edges too: the dim also covers a notch outside the safe area.
    constexpr float kBeyond = 600;
    const float left = -kBeyond, bottom = -kBeyond, right = area.width + kBeyond, top = area.height + kBeyond;
    const RectTransform* target = nullptr;
    for (GameObject* go : targets)
        if (go && go->activeInHierarchy()) {
            target = go->GetComponent<RectTransform>();
            if (target) break;
        }
    if (!target) {
        Place(pieces[0], left, bottom, right, top);
        for (int i = 1; i < 4; ++i) Place(pieces[i], 0, 0, 0, 0);
        if (ring) ring->gameObject->SetActive(false);
        return;
    }
    // Both rectangles are in the canvas's units from its bottom-left corner.
    const Rect hole = target->LocalRect();
    const float x0 = hole.x - area.x - margin, y0 = hole.y - area.y - margin;
    const float x1 = x0 + hole.width + 2 * margin, y1 = y0 + hole.height + 2 * margin;
    Place(pieces[0], left, bottom, right, y0);
    Place(pieces[1], left, y1, right, top);
    Place(pieces[2], left, y0, x0, y1);
    Place(pieces[3], x1, y0, right, y1);
    if (ring) {
        // A little wider than the hole, so the ring frames the lit button and clips only the
        // hole's very corners.
        ring->gameObject->SetActive(true);
        const float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
        const float rx = (x1 - x0) * 0.5f * kRingSpread + 6, ry = (y1 - y0) * 0.5f * kRingSpread + 6;
        Place(ring, cx - rx, cy - ry, cx + rx, cy + ry);
    }
}
