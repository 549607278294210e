/*
 * Passes each funnel step to one shared back end, making sure beforehand that it exists, so
 * callers need no setup call. Arguments go through unchanged except the place name of the two show
 * events, which is normalised first.
 */
#include "mobkit/LogAnalytic.h"

#include "mobkit/AttributionLogAnalytic.h"
#include "mobkit/MobkitServices.h"

namespace Mobkit {

void LogAnalytic::InitAnalyticIfNeeded() {
    // The null test keeps the first back end for later calls. It takes no lock, so first calls
    // must not overlap on two threads.
    if (!_analytic) _analytic = std::make_unique<AttributionLogAnalytic>();
}

void LogAnalytic::LogInterstitialAdCallEvent() {
    InitAnalyticIfNeeded();
    _analytic->SendInterstitialAdCallEvent();
}

void LogAnalytic::LogInterstitialAdApiCalledEvent() {
    InitAnalyticIfNeeded();
    _analytic->SendInterstitialAdApiCalledEvent();
}

void LogAnalytic::LogInterstitialAdDisplayedEvent() {
    InitAnalyticIfNeeded();
    _analytic->SendInterstitialAdDisplayedEvent();
}

void LogAnalytic::LogRewardedAdCallEvent() {
    InitAnalyticIfNeeded();
    _analytic->SendRewardedAdCallEvent();
}

void LogAnalytic::LogRewardedAdApiCalledEvent() {
    InitAnalyticIfNeeded();
    _analytic->SendRewardedAdApiCalledEvent();
}

void LogAnalytic::LogRewardedAdDisplayedEvent() {
    InitAnalyticIfNeeded();
    _analytic->SendRewardedAdDisplayedEvent();
}

void LogAnalytic::LogRewardedAdCompleteEvent() {
    InitAnalyticIfNeeded();
    _analytic->SendRewardedAdCompleteEvent();
}

void LogAnalytic::LogAdShowMinorCustomEvent(const std::string& adType, const std::string& where) {
    InitAnalyticIfNeeded();
    // An empty place is reported as "not_specified", and one holding malformed UTF-8 as
    // "invalid_name", so the event is still sent in both cases.
    _analytic->SendAdShowMinorCustomEvent(adType, MobkitServices::ValidateEventName(where));
}

void LogAnalytic::LogAdShowCustomEvent(const std::string& adType, int32_t level, LevelDifficulty difficulty,
                                       const std::string& where) {
    InitAnalyticIfNeeded();
    // Only the place is normalised; the advertisement type must already be in its reporting form.
    _analytic->SendAdShowCustomEvent(adType, level, difficulty, MobkitServices::ValidateEventName(where));
}

void LogAnalytic::LogAdOpenCustomEvent(const std::string& adType) {
    InitAnalyticIfNeeded();
    _analytic->SendAdOpenCustomEvent(adType);
}

void LogAnalytic::LogAdCompleteCustomEvent(const std::string& adType) {
    InitAnalyticIfNeeded();
    _analytic->SendAdCompleteCustomEvent(adType);
}

}  // namespace Mobkit
