// The advertising layer of a headless run. Nobody can watch an advertisement here, so a
// rewarded one counts as watched to its end at once and its reward runs inside the request;
// everything else behaves as the game's own manager.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "mobkit/AdsManager.h"

class SimAdsManager : public Mobkit::AdsManager {
public:
    void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onFail, int32_t level,
                        Mobkit::LevelDifficulty difficulty, const std::string& where, bool isRetry) override {
        Mobkit::AdsManager::ShowRewardedAd(onReward, onFail, level, difficulty, where, isRetry);
        if (onReward) onReward();
    }
};
