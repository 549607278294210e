// The game's single entry to advertising. It starts the ad network adapter once the remote
// configuration has loaded (the key and ad unit identifiers are tunables), shows the banner,
// paces interstitials, runs the rewarded flow (show it if loaded; otherwise wait for it under
// the loading overlay, try once more, fall back to an interstitial) and decides after each
// full-screen advertisement whether the caller's reward or failure callback runs.
//
// RequestInterstitialAd and ShowRewardedAd are virtual so that a test of a screen can stand in
// a manager of its own.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Routine.h"
#include "mobkit/IAdvertisement.h"
#include "mobkit/LevelDifficulty.h"
#include "mobkit/PersistentSingleton.h"
#include "remoteconfig/RemoteConfigSDK.h"

namespace Mobkit {

class AdsManager : public PersistentSingleton<AdsManager> {
public:
    static constexpr const char* kTypeName = "AdsManager";
    static inline const std::string RewardedAdType = "rewarded_video";
    static inline const std::string InterstitialAdType = "interstitial";
    // The waiting routine tests its condition this often, in game seconds.
    static constexpr float kRetryStep = 0.2f;
    static constexpr double kTimeSlack = 1e-4;  // summed frame times drift by a few microseconds

    using Callback = std::function<void()>;

    // Shown while a video is still loading. The loading screen lends its overlay for as long as
    // it lives, so the ads layer needs no screen of its own (and knows none).
    static inline std::function<void(bool shown)> waitingOverlay;

    std::unique_ptr<IAdvertisement> _ads;
    Callback OnReward;
    Callback OnFail;
    bool _isFinishWatchAds = false;
    bool isCaching = false;
    float nextAdsTime = 0;
    int32_t nextGameCount = 0;

    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;

    void ShowBanner();
    void HideBanner();
    void ShowBannerCustom() { ShowBanner(); }
    bool IsInterstitialAdReady();
    virtual void RequestInterstitialAd(Callback onReward, Callback onFail, int32_t level,
                                       LevelDifficulty difficulty = LevelDifficulty::Normal,
                                       const std::string& where = "");
    void ShowInterstitialAd(Callback onReward, Callback onFail, int32_t level,
                            LevelDifficulty difficulty = LevelDifficulty::Normal,
                            const std::string& where = "");
    void ShowInterstitialAdCustom(Callback onReward, Callback onFail, int32_t level,
                                  LevelDifficulty difficulty = LevelDifficulty::Normal,
                                  const std::string& where = "") {
        ShowInterstitialAd(std::move(onReward), std::move(onFail), level, difficulty, where);
    }
    bool IsRewardedAdReady();
    virtual void ShowRewardedAd(Callback onReward, Callback onFail, int32_t level,
                                LevelDifficulty difficulty = LevelDifficulty::Normal,
                                const std::string& where = "", bool isRetry = false);
    void LoadRewardedAds();
    void SetNextAdsTime(int opt);

    // Internal, public for the tests and the tools.
    void Setup();
    void Init();
    void InitEvents();
    void OnInterstitialAdOpen();
    void OnInterstitialAdClosed();
    void OnInterstitialAdReady();
    void OnRewardedAdOpen();
    void OnRewardedAdClosed();
    void OnRewardedAdReady();
    void OnRewardedAdLoadFailed();
    void OnRewardedAdRewarded();
    void CheckReward();
    Routine RetryRewardedVideo(Callback onReward, Callback onFail, int32_t level, LevelDifficulty difficulty,
                               std::string where, bool isRetry);

    // Set once Init has run on the configuration's loaded notice.
    bool initialized = false;
    int32_t waitingRoutines() const { return waiting_; }

protected:
    void OnCreated() override;

private:
    void StoreCallbacks(Callback onReward, Callback onFail);
    RemoteConfigSDK::LoadedToken loadedToken_ = 0;
    int32_t waiting_ = 0;
    // Each showing handed to the SDK gets a number; its reward is decided at most once, however
    // many close notices arrive for it.
    uint64_t showing_ = 0;
    uint64_t decided_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace Mobkit
