/*
 * Converts the ad banner's height from screen pixels to canvas units each frame and applies it as
 * the rectangle's bottom inset.
 */
#include "content/BannerInset.h"

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "mobkit/AdSdk.h"

void BannerInset::LateUpdate() {
    auto* rt = GetComponent<RectTransform>();
    const Canvas* canvas = rt ? rt->canvas() : nullptr;
    if (!canvas) return;
    const float bottom = Mobkit::AdSdk::Instance().BannerHeightPixels() / canvas->scaleFactor();
    rt->Stretch(0, bottom, 0, 0);
}
