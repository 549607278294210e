// The only code that talks to the ad mediation SDK: starts it with the key and ad unit
// identifiers of the tunables, keeps an interstitial loading, creates the banner, and turns the
// SDK's notices into the game events of AdsServices and "ad_impression" analytics events.
#pragma once
#include <string>
#include <vector>

#include "mobkit/AdSdk.h"
#include "mobkit/AdsServices.h"
#include "mobkit/AnalyticsEvent.h"
#include "mobkit/BannerPosition.h"
#include "mobkit/IAdvertisement.h"

namespace Mobkit {

class MediationAds : public IAdvertisement {
public:
    static inline const std::string kLogTag = "[MediationAds]";
    static inline const std::string kAdPlatform = "mobkit_mediation";

    bool UseBanner() const override { return _useBanner; }
    void Init() override;
    void InitBanner() override;
    void ShowBanner() override;
    void HideBanner() override;
    void InitInterstitial() override;
    bool IsInterstitialReady() override;
    void LoadInterstitial() override;
    void ShowInterstitial() override;
    void InitRewardedVideo() override;
    bool IsRewardedVideoReady() override;
    void LoadRewardedVideo() override;
    void ShowRewardedVideo() override;
    void InitMeasureAdRevenue() override;
    void OnPause(bool pause) override;
    void OnShutdown() override;

    // Notice handlers.
    void OnBannerAdLoadFailed();
    void OnInterstitialAdOpenEvent();
    void OnInterstitialAdReadyEvent();
    void OnInterstitialFailedEvent();
    void OnInterstitialFailedToDisplayEvent();
    void OnInterstitialAdCloseEvent();
    void OnRewardedAdOpenEvent();
    void OnRewardedAdCloseEvent();
    void OnRewardedAdLoadFailedEvent();
    void OnRewardedAdLoadedEvent();
    void OnRewardedAdFailedToDisplayEvent();
    void OnRewardedAdRewardedEvent();
    void OnAdRevenuePaidEvent(const AdInfo& impression);

    // The banner width handed to the SDK by InitBanner, in density-independent units.
    static float BannerWidth(int updateBannerSize);

    const std::string& interstitialAdId() const { return _interstitialAdId; }
    const std::string& rewardedAdId() const { return _rewardedAdId; }

private:
    void CreateBanner(float widthDp);
    static void Log(const std::string& text);

    bool _useBanner = false;
    BannerPosition _position = BannerPosition::Bottom;
    std::string _bannerAdId;
    std::string _interstitialAdId;
    std::string _rewardedAdId;

    std::vector<EventParam> impressionParams_;

    // One undo per subscription, in the order they were made.
    std::vector<std::function<void()>> unsubscribe_;
    template <class E, class F>
    void Subscribe(E& notice, F handler);
};

}  // namespace Mobkit
