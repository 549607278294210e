// The advertising test screen for developers: shows and hides the banner, asks for an
// interstitial (level 1, Normal, placement "home") and a rewarded video (level 10, Hard,
// placement "home") without pacing, and says how each ended.
#pragma once
#include "engine/Component.h"
#include "engine/ui/Graphic.h"

namespace Mobkit {

class AdTesting : public Component {
public:
    static inline AdTesting* instance = nullptr;
    Text* textStatus = nullptr;

    void Awake() override { instance = this; }
    void OnDestroy() override;

    void OnClickShowBanner();
    void OnClickHideBanner();
    void OnClickShowInterstitial();
    void OnClickShowRewarded();
    void Close();

private:
    void Say(const char* text);
};

}  // namespace Mobkit
