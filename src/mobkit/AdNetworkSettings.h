// How the studio's own ad network behaves on this device: how long a load takes, how often it
// fills, the outcomes of the next loads (a failure script for QA), what an impression earns,
// and how long its advertisements keep the player. Read from the packed file
// assets/Settings/ads.json, then the launch setting --ads ("load=0.8,fill=0.9,...", or a JSON
// object), each value checked against its bounds.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

namespace Mobkit {

struct AdNetworkSettings {
    enum class Outcome { FILL, NO_FILL, DISPLAY_FAIL };

    static inline const std::string kSettingsPath = "Settings/ads";
    static inline const std::string kLaunchSetting = "ads";

    double loadSeconds = 0.8;
    double fill = 0.9;  // share of loads that fill once the script has run out
    uint64_t seed = 1;
    std::deque<Outcome> script;   // taken one per load, before the fill rate applies
    double ecpmInterstitial = 8;  // US dollars per thousand impressions
    double ecpmRewarded = 14;
    double ecpmBanner = 0.6;
    double interstitialCloseSeconds = 5;  // until the close button shows
    double rewardedSeconds = 15;          // the video's length; the reward comes at its end
    double bannerRefreshSeconds = 30;
    std::string networkName = "HouseAds";

    // The packed file overlaid with the launch setting.
    static AdNetworkSettings Load();
    // Applies "key=value,key=value" or a JSON object onto these settings. A bad value is
    // refused with a line in `problems` and the old value kept.
    void Apply(const std::string& text, const std::string& source, std::string& problems);
    // "fill+nofill+displayfail": the script's words.
    static bool ParseScript(const std::string& text, std::deque<Outcome>& out);
};

}  // namespace Mobkit
