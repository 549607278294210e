/*
 * Connects the buttons of a test screen to the ads manager and writes how each full-screen
 * advertisement ended into the status text. The callbacks capture nothing and look the screen up
 * through the static instance when they run, so an answer that comes late goes to whichever screen
 * is open then.
 */
#include "mobkit/AdTesting.h"

#include <memory>

#include "engine/GameObject.h"
#include "mobkit/AdsManager.h"

namespace Mobkit {

namespace {
constexpr const char* kPlacement = "home";
}

void AdTesting::OnDestroy() {
    // A newer screen may have taken the slot in its Awake; it must keep it.
    if (instance == this) instance = nullptr;
}

void AdTesting::Say(const char* text) {
    if (textStatus) textStatus->text = text;
}

void AdTesting::OnClickShowBanner() {
    AdsManager::Instance()->ShowBanner();
}

void AdTesting::OnClickHideBanner() {
    AdsManager::Instance()->HideBanner();
}

// The answer may come after the screen has been closed: it then goes nowhere.
void AdTesting::OnClickShowInterstitial() {
    AdsManager::Instance()->ShowInterstitialAd(
        [] {
            if (instance) instance->Say("Success Inter");
        },
        [] {
            if (instance) instance->Say("Failed Inter");
        },
        1, LevelDifficulty::Normal, kPlacement);
}

void AdTesting::OnClickShowRewarded() {
    AdsManager::Instance()->ShowRewardedAd(
        [] {
            if (instance) instance->Say("Success Reward");
        },
        [] {
            if (instance) instance->Say("Failed Reward");
        },
        10, LevelDifficulty::Hard, kPlacement);
}

void AdTesting::Close() {
    GameObject::Destroy(gameObject);
}

}  // namespace Mobkit
