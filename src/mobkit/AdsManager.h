// The game's single entry to advertising.
//
// FOR NOW ONLY WHAT THE BATTLE CALLS: Instance (found or created, kept across scenes) and
// ShowBanner, which records the request. The ad network adapter, pacing, interstitials and
// rewarded advertisements come with the advertising layer.
#pragma once
#include <cstdint>

#include "engine/Component.h"

namespace Mobkit {

class AdsManager : public Component {
public:
    static AdsManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    void ShowBanner();

    int32_t bannerShowCount = 0;

private:
    static inline AdsManager* instance_ = nullptr;
};

}  // namespace Mobkit
