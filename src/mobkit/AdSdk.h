// The ad mediation SDK as the adapter (MediationAds) sees it: a key, banner, interstitial and
// rewarded advertisements by ad unit identifier, and notices of what happens to them. The
// notices are raised on the main thread, on a frame after the call that caused them.
//
// The SDK in use is reached through AdSdk::Instance(); unless a test installs another, it is
// the studio's own network (HouseAdNetwork).
#pragma once
#include <memory>
#include <string>

#include "engine/Event.h"
#include "engine/Math.h"

namespace Mobkit {

struct AdInfo {
    std::string adUnitIdentifier;
    std::string networkName;
    std::string placement;
    double revenue = 0;  // US dollars, this impression
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

class IAdSdk {
public:
    enum class BannerSpot { TopCenter, BottomCenter };

    virtual ~IAdSdk() = default;

    virtual void SetSdkKey(const std::string& key) = 0;
    virtual void InitializeSdk() = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerSpot spot) = 0;
    virtual void SetBannerWidth(const std::string& adUnitId, float widthDp) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    // Height in pixels the banner strip takes at the screen's edge (0 while no banner is asked
    // for), so that the game can keep its own buttons clear of it.
    virtual float BannerHeightPixels() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    using UnitNotice = Event<const std::string&, const AdInfo&>;
    using ErrorNotice = Event<const std::string&, const AdError&>;
    using DisplayErrorNotice = Event<const std::string&, const AdError&, const AdInfo&>;
    using RewardNotice = Event<const std::string&, const AdReward&, const AdInfo&>;

    ErrorNotice onBannerLoadFailed;
    UnitNotice onInterstitialLoaded;
    ErrorNotice onInterstitialLoadFailed;
    UnitNotice onInterstitialDisplayed;
    DisplayErrorNotice onInterstitialDisplayFailed;
    UnitNotice onInterstitialHidden;
    UnitNotice onRewardedLoaded;
    ErrorNotice onRewardedLoadFailed;
    UnitNotice onRewardedDisplayed;
    DisplayErrorNotice onRewardedDisplayFailed;
    UnitNotice onRewardedHidden;
    RewardNotice onRewardedReceivedReward;
    UnitNotice onInterstitialRevenuePaid;
    UnitNotice onRewardedRevenuePaid;
    UnitNotice onBannerRevenuePaid;
    UnitNotice onMRecRevenuePaid;
};

class AdSdk {
public:
    static IAdSdk& Instance();
    // Installs another SDK (tests); nullptr goes back to the studio's network on next use.
    static void Install(std::unique_ptr<IAdSdk> sdk);

private:
    static inline std::unique_ptr<IAdSdk> sdk_;
};

}  // namespace Mobkit
