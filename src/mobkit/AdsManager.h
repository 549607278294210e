// The game's single entry to advertising.
//
// FOR NOW ONLY WHAT THE SCREENS CALL: Instance (found or created, kept across scenes) and
// ShowBanner, RequestInterstitialAd and ShowRewardedAd, which only record the request: no
// advertisement is shown and no reward is given. The ad network adapter, pacing and the reward
// flow come with the advertising layer. The two requests are virtual so that a test can stand
// in a manager that rewards at once.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "mobkit/LevelDifficulty.h"

namespace Mobkit {

class AdsManager : public Component {
public:
    static AdsManager* Instance();

    void Awake() override;
    void OnDestroy() override;
    void ShowBanner();
    virtual void RequestInterstitialAd(std::function<void()> onReward, std::function<void()> onFail,
                                       int32_t level, LevelDifficulty difficulty, const std::string& where);
    virtual void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onFail, int32_t level,
                                LevelDifficulty difficulty, const std::string& where, bool isRetry);

    // Subscribed to the remote configuration's end of loading when the manager is created; the
    // advertising layer's start-up (SDK key, loads, pacing clock) hangs here.
    virtual void Init();
    bool initialized = false;

    int32_t bannerShowCount = 0;
    int32_t interstitialRequestCount = 0;
    int32_t rewardedRequestCount = 0;

private:
    static inline AdsManager* instance_ = nullptr;
    uint64_t loadedToken_ = 0;
};

}  // namespace Mobkit
