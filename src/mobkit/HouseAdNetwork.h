// The studio's own ad network, behind the SDK interface: loads take time and may not fill (as
// the settings say, from a seeded generator so that runs repeat), full-screen advertisements
// are house promotions drawn by the engine, and every notice reaches the adapter on the main
// thread on a frame after the call that caused it.
//
// While a full-screen advertisement is up the game is paused (game time stands still, the
// pause notice goes to every component) and silent, and its screen, drawn over everything,
// takes every tap. The banner is a strip at the bottom of the safe area.
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "mobkit/AdNetworkSettings.h"
#include "mobkit/AdSdk.h"

class GameObject;

namespace Mobkit {

class HouseAdScreen;
class HouseBanner;

class HouseAdNetwork : public IAdSdk {
public:
    enum class Format { INTERSTITIAL, REWARDED, BANNER };

    // Templates of the creatives, built under the network's own canvas: the full-screen ones
    // carry a HouseAdScreen, the banner a HouseBanner. Without them (tests) bare ones serve.
    static inline const std::string kInterstitialTemplate = "Ads/Interstitial";
    static inline const std::string kRewardedTemplate = "Ads/Rewarded";
    static inline const std::string kBannerTemplate = "Ads/Banner";
    static constexpr int kFullScreenSortingOrder = 1000;
    static constexpr int kBannerSortingOrder = 900;
    static constexpr double kShortestLoad = 0.05;  // a failing network must not spin every frame

    explicit HouseAdNetwork(AdNetworkSettings settings);
    ~HouseAdNetwork() override;

    void SetSdkKey(const std::string& key) override { sdkKey_ = key; }
    void InitializeSdk() override;
    void CreateBanner(const std::string& adUnitId, BannerSpot spot) override;
    void SetBannerWidth(const std::string& adUnitId, float widthDp) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    float BannerHeightPixels() const override;
    void LoadInterstitial(const std::string& adUnitId) override { Load(adUnitId, Format::INTERSTITIAL); }
    bool IsInterstitialReady(const std::string& adUnitId) override {
        return IsReady(adUnitId, Format::INTERSTITIAL);
    }
    void ShowInterstitial(const std::string& adUnitId) override { Show(adUnitId, Format::INTERSTITIAL); }
    void LoadRewardedAd(const std::string& adUnitId) override { Load(adUnitId, Format::REWARDED); }
    bool IsRewardedAdReady(const std::string& adUnitId) override {
        return IsReady(adUnitId, Format::REWARDED);
    }
    void ShowRewardedAd(const std::string& adUnitId) override { Show(adUnitId, Format::REWARDED); }

    bool started() const { return started_; }
    AdNetworkSettings& settings() { return settings_; }

    // The full-screen advertisement on screen, if any.
    struct Showing {
        Format format = Format::INTERSTITIAL;
        std::string adUnitId;
        GameObject* screen = nullptr;
        bool rewardSent = false;
        double shownAt = 0;  // unscaled seconds
    };
    const Showing* showing() const { return showing_.screen ? &showing_ : nullptr; }
    // The video has played to its end: the reward notice goes out (unless held for the close).
    void GrantReward();
    // The player closes the advertisement; `withReward` grants a reward not yet granted first
    // (a test or a script skipping the wait).
    void CloseShowing(bool withReward = false);
    // Scripts: the reward notice of the next rewarded advertisement comes after its close notice.
    bool holdRewardUntilClose = false;

    // Load states for the dump: "idle", "loading", "ready", "showing".
    std::string UnitState(const std::string& adUnitId) const;
    bool bannerVisible() const;
    float bannerHeightDp() const;
    int32_t loadsStarted() const { return loadsStarted_; }

    // Delivers due loads and queued notices; the network's own object runs it every frame.
    void Pump();
    // One of the network's objects is being destroyed.
    void Forget(GameObject* go);

private:
    enum class Status { IDLE, LOADING, READY, SHOWING };
    struct Unit {
        Format format = Format::INTERSTITIAL;
        Status status = Status::IDLE;
        AdNetworkSettings::Outcome outcome = AdNetworkSettings::Outcome::FILL;
        uint64_t loadId = 0;
    };
    struct BannerState {
        std::string adUnitId;
        bool created = false, loading = false, loaded = false, wanted = false;
        float widthDp = 320;
        BannerSpot spot = BannerSpot::BottomCenter;
        double nextImpression = 0;
        uint64_t loadId = 0;
    };

    void Load(const std::string& adUnitId, Format format);
    bool IsReady(const std::string& adUnitId, Format format) const;
    void Show(const std::string& adUnitId, Format format);
    void LoadBanner();
    void UpdateBannerView();
    AdNetworkSettings::Outcome NextOutcome();
    AdInfo Info(const std::string& adUnitId, Format format) const;
    void FillInfo(AdInfo& info, const std::string& adUnitId, Format format) const;
    void Queue(std::function<void()> notice);
    void After(double seconds, std::function<void()> fn);
    void EnsureHost();
    void PauseGame();
    void ResumeGame();

    AdNetworkSettings settings_;
    std::mt19937_64 rng_;
    std::string sdkKey_;
    bool started_ = false;
    bool refusedLogged_ = false;
    std::map<std::string, Unit> units_;
    BannerState banner_;
    GameObject* bannerView_ = nullptr;
    Showing showing_;
    float savedTimeScale_ = 1;
    struct Notice {
        int64_t frame;
        std::function<void()> raise;  // empty: a banner impression's revenue, from its slot
        int32_t revenueSlot;
    };
    std::vector<Notice> notices_;
    std::vector<Notice> readyNotices_;  // kept for their storage between frames
    std::deque<AdInfo> revenueSlots_;  // a raise may queue the next one: references must hold
    std::vector<int32_t> freeRevenueSlots_;
    struct Timer {
        double at;
        uint64_t seq;
        std::function<void()> fn;
    };
    std::vector<Timer> timers_;
    std::vector<Timer> dueTimers_;
    uint64_t timerSeq_ = 0, lastLoadId_ = 0;
    int32_t loadsStarted_ = 0;
    GameObject* host_ = nullptr;
    GameObject* canvas_ = nullptr;
    GameObject* contentCanvas_ = nullptr;
};

}  // namespace Mobkit
