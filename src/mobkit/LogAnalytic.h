// The analytics facade of the advertising funnel: the only entry point, in front of one
// back end created on first use.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "mobkit/ILogAnalytic.h"
#include "mobkit/LevelDifficulty.h"

namespace Mobkit {

class LogAnalytic {
public:
    static void InitAnalyticIfNeeded();
    static void LogInterstitialAdCallEvent();
    static void LogInterstitialAdApiCalledEvent();
    static void LogInterstitialAdDisplayedEvent();
    static void LogRewardedAdCallEvent();
    static void LogRewardedAdApiCalledEvent();
    static void LogRewardedAdDisplayedEvent();
    static void LogRewardedAdCompleteEvent();
    static void LogAdShowMinorCustomEvent(const std::string& adType, const std::string& where);
    static void LogAdShowCustomEvent(const std::string& adType, int32_t level, LevelDifficulty difficulty,
                                     const std::string& where);
    static void LogAdOpenCustomEvent(const std::string& adType);
    static void LogAdCompleteCustomEvent(const std::string& adType);

    // The back end in use (created by the first logging call), for the tests.
    static ILogAnalytic* analytic() { return _analytic.get(); }

private:
    static inline std::unique_ptr<ILogAnalytic> _analytic;
};

}  // namespace Mobkit
