/*
 * Builds the events of the advertising funnel and sends them through AttributionSdk. The seven
 * plain steps send a fixed name alone; the custom ones add string parameters, the application's
 * version among them. Nothing is kept between calls.
 */
#include "mobkit/AttributionLogAnalytic.h"

#include "engine/Application.h"
#include "mobkit/AttributionSdk.h"

namespace Mobkit {

namespace {
const char* DifficultyName(LevelDifficulty d) {
    switch (d) {
        case LevelDifficulty::Easy:
            return "easy";
        case LevelDifficulty::Normal:
            return "normal";
        case LevelDifficulty::Hard:
            return "hard";
    }
    // Reached only by a value outside the three enumerators, such as one cast from an integer.
    return "normal";
}
}  // namespace

void AttributionLogAnalytic::SendInterstitialAdCallEvent() {
    AttributionSdk::SendEvent("af_inters_ad_eligible");
}

// AdsManager logs the step of this name on the ready notice, not when it asks for a load.
void AttributionLogAnalytic::SendInterstitialAdApiCalledEvent() {
    AttributionSdk::SendEvent("af_inters_api_called");
}

void AttributionLogAnalytic::SendInterstitialAdDisplayedEvent() {
    AttributionSdk::SendEvent("af_inters_displayed");
}

void AttributionLogAnalytic::SendRewardedAdCallEvent() {
    AttributionSdk::SendEvent("af_rewarded_ad_eligible");
}

void AttributionLogAnalytic::SendRewardedAdApiCalledEvent() {
    AttributionSdk::SendEvent("af_rewarded_api_called");
}

void AttributionLogAnalytic::SendRewardedAdDisplayedEvent() {
    AttributionSdk::SendEvent("af_rewarded_displayed");
}

void AttributionLogAnalytic::SendRewardedAdCompleteEvent() {
    AttributionSdk::SendEvent("af_rewarded_ad_completed");
}

// Type and placement become part of the event's name: "rewarded_video" at "home" gives
// mobrin_game_ad_show_rewarded_video_home. An empty placement leaves a trailing underscore.
void AttributionLogAnalytic::SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) {
    AttributionSdk::SendEvent(
        "mobrin_game_ad_show_" + adType + "_" + where,
        {{"af_type", adType}, {"af_where", where}, {"app_version", Application::version}});
}

// Keeps one name for every type and placement, so the details are in the parameters alone.
// Parameters are strings, so level 10 is sent as "10".
void AttributionLogAnalytic::SendAdShowCustomEvent(const std::string& adType, int32_t level,
                                                   LevelDifficulty difficulty, const std::string& where) {
    AttributionSdk::SendEvent("mobrin_game_ad_show", {{"af_type", adType},
                                                      {"af_level", std::to_string(level)},
                                                      {"af_difficulty", DifficultyName(difficulty)},
                                                      {"af_where", where},
                                                      {"app_version", Application::version}});
}

void AttributionLogAnalytic::SendAdOpenCustomEvent(const std::string& adType) {
    AttributionSdk::SendEvent("mobrin_game_ad_opened_" + adType,
                              {{"af_type", adType}, {"app_version", Application::version}});
}

// AdsManager logs completion when an interstitial closes, but for a rewarded video when the reward
// notice arrives.
void AttributionLogAnalytic::SendAdCompleteCustomEvent(const std::string& adType) {
    AttributionSdk::SendEvent("mobrin_game_ad_complete_" + adType,
                              {{"af_type", adType}, {"app_version", Application::version}});
}

}  // namespace Mobkit
