// What the ads manager asks of the ad network adapter.
#pragma once

namespace Mobkit {

// Setup of each format is separate from showing it. Loads and shows return nothing, so an
// implementation has to report their outcome by another route; only the readiness queries and
// UseBanner answer the caller directly.
class IAdvertisement {
public:
    virtual ~IAdvertisement() = default;
    virtual bool UseBanner() const = 0;
    virtual void Init() = 0;
    virtual void InitBanner() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void InitInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void LoadInterstitial() = 0;
    virtual void ShowInterstitial() = 0;
    virtual void InitRewardedVideo() = 0;
    virtual bool IsRewardedVideoReady() = 0;
    virtual void LoadRewardedVideo() = 0;
    virtual void ShowRewardedVideo() = 0;
    virtual void InitMeasureAdRevenue() = 0;
    virtual void OnPause(bool pause) = 0;
    virtual void OnShutdown() = 0;
};

}  // namespace Mobkit
