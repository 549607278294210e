/*
 * Runs a full-screen advertisement on unscaled time: each frame adds to the elapsed seconds, tells
 * the network when a rewarded video has run its length, and redraws the template parts from that
 * state. A close tap goes to the network too. The banner strip is separate and only recomputes its
 * size.
 */
#include "mobkit/HouseAdScreen.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "mobkit/AdSdk.h"
#include "mobkit/HouseAdNetwork.h"

namespace Mobkit {

namespace {
HouseAdNetwork* Network() {
    return dynamic_cast<HouseAdNetwork*>(&AdSdk::Instance());
}
}  // namespace

std::string HouseAdScreen::CountdownText(bool rewardedVideo, float secondsLeft) {
    // Rounding up keeps the last second at 1 until it has passed: 2.1 seconds left reads 3, and
    // time overrun reads 0.
    const int whole = static_cast<int>(std::ceil(std::max(0.0f, secondsLeft)));
    return std::string(rewardedVideo ? "Reward in " : "Close in ") + std::to_string(whole);
}

void HouseAdScreen::Update() {
    elapsed += Time::unscaledDeltaTime;
    if (rewarded && !rewardGranted && elapsed >= videoSeconds) {
        // Set before the network is told, so the reward is reported once however long the screen
        // stays up.
        rewardGranted = true;
        if (HouseAdNetwork* n = Network()) n->GrantReward();
    }
    Refresh();
}

void HouseAdScreen::Refresh() {
    const float total = rewarded ? videoSeconds : closeAfter;
    const bool counting = rewarded ? !rewardGranted : elapsed < closeAfter;
    if (textCountdown) {
        textCountdown->gameObject->SetActive(counting);
        textCountdown->text = CountdownText(rewarded, total - elapsed);
    }
    if (progressFill) progressFill->fillAmount = total > 0 ? std::min(1.0f, elapsed / total) : 1.0f;
    // A rewarded video can always be closed (forfeiting the reward); an interstitial only
    // once its seconds are up.
    if (btnClose) btnClose->SetActive(rewarded || !counting);
    if (rewardEarned) rewardEarned->SetActive(rewarded && rewardGranted);
    if (closeWarning) closeWarning->SetActive(rewarded && !rewardGranted);
}

void HouseAdScreen::OnClickClose() {
    // Checked here as well as by hiding the button, so an early call cannot close an interstitial.
    if (!rewarded && elapsed < closeAfter) return;
    if (HouseAdNetwork* n = Network()) n->CloseShowing(false);
}

void HouseBanner::LateUpdate() {
    if (!rect_ || transform()->parent() != parentSeen_) {
        parentSeen_ = transform()->parent();
        rect_ = GetComponent<RectTransform>();
        canvas_ = rect_ ? rect_->canvas() : nullptr;
    }
    RectTransform* rt = rect_;
    Canvas* canvas = canvas_;
    if (!canvas) return;
    const float pixelsPerDp = Screen::dpi / 160.0f;
    const float k = canvas->scaleFactor();
    // Units go from dp to pixels to canvas units: at 320 dpi and scale 2, 320 dp is 640 pixels, so
    // 320 units.
    rt->sizeDelta = {widthDp * pixelsPerDp / k, heightDp * pixelsPerDp / k};
}

}  // namespace Mobkit
