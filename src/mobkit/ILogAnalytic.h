// The back end of the analytics facade: one operation per funnel step of an advertisement.
#pragma once
#include <cstdint>
#include <string>

#include "mobkit/LevelDifficulty.h"

namespace Mobkit {

// No operation returns a result, so callers cannot learn whether an event went out. The plain
// funnel steps take no arguments, and only rewarded advertisements have a completion step among
// them. The custom events carry the advertisement type; the show events add the place, and one of
// them the level and difficulty.
class ILogAnalytic {
public:
    virtual ~ILogAnalytic() = default;
    virtual void SendInterstitialAdCallEvent() = 0;
    virtual void SendInterstitialAdApiCalledEvent() = 0;
    virtual void SendInterstitialAdDisplayedEvent() = 0;
    virtual void SendRewardedAdCallEvent() = 0;
    virtual void SendRewardedAdApiCalledEvent() = 0;
    virtual void SendRewardedAdDisplayedEvent() = 0;
    virtual void SendRewardedAdCompleteEvent() = 0;
    virtual void SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) = 0;
    virtual void SendAdShowCustomEvent(const std::string& adType, int32_t level, LevelDifficulty difficulty,
                                       const std::string& where) = 0;
    virtual void SendAdOpenCustomEvent(const std::string& adType) = 0;
    virtual void SendAdCompleteCustomEvent(const std::string& adType) = 0;
};

}  // namespace Mobkit
