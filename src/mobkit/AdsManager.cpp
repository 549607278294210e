/*
 * Turns game requests and adapter notices into shown advertisements and one decision per showing.
 * Setup creates the adapter and subscribes to the configuration's loaded notice; Init then starts
 * the adapter and assigns the handlers in AdsServices. A show call stores the caller's callbacks
 * under a new showing number, the notices update _isFinishWatchAds and isCaching, and a close
 * notice leads to CheckReward, which runs one of the stored callbacks. Only one pair of callbacks
 * is held, so a new showing replaces the pair before it.
 */
#include "mobkit/AdsManager.h"

#include <exception>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "mobkit/AdsServices.h"
#include "mobkit/EventPipeline.h"
#include "mobkit/LogAnalytic.h"
#include "mobkit/MediationAds.h"
#include "progress/GlobalConfig.h"
#include "records/RemoteConfig.h"

namespace Mobkit {

namespace {
const RemoteConfig& Tunables() {
    return *RemoteConfig::instance;
}

float Now() {
    return static_cast<float>(Time::time);
}

// Without a GlobalConfig the level counts as 0, which RequestInterstitialAd takes as too early for
// an interstitial.
int32_t StoredLevel() {
    return GlobalConfig::instance ? GlobalConfig::instance->GetLv() : 0;
}
}  // namespace

void AdsManager::OnCreated() {
    // Runs before the base class's creation step, so the subscription already exists when a
    // duplicate gives way; Init tests for that.
    Setup();
    PersistentSingleton<AdsManager>::OnCreated();
}

void AdsManager::Setup() {
    _ads = std::make_unique<MediationAds>();
    std::weak_ptr<int> alive = alive_;
    loadedToken_ = RemoteConfigSDK::AddOnLoaded([this, alive] {
        if (!alive.expired()) Init();
    });
    EventPipeline::Start();
}

void AdsManager::OnDestroy() {
    // A manager that is gone must not be started by a later configuration load.
    RemoteConfigSDK::RemoveOnLoaded(loadedToken_);
    // From here on the loaded handler and the decisions posted by CheckReward find their weak
    // reference expired and leave the manager alone.
    alive_.reset();
    if (_ads) _ads->OnShutdown();
    _ads.reset();
    PersistentSingleton<AdsManager>::OnDestroy();
}

void AdsManager::OnApplicationPause(bool paused) {
    if (_ads) _ads->OnPause(paused);
}

void AdsManager::Init() {
    // A duplicate gives way in its creation step; its subscription must not start it.
    if (isDuplicate() || !_ads) return;
    _ads->Init();
    if (_ads->UseBanner()) _ads->InitBanner();
    _ads->InitInterstitial();
    _ads->InitRewardedVideo();
    // Assigning the handlers after the formats are set up loses no notice, because the SDK raises
    // them on a frame after the call that caused them.
    InitEvents();
    _ads->InitMeasureAdRevenue();
    SetNextAdsTime(1);
    initialized = true;
}

void AdsManager::InitEvents() {
    AdsServices::OnInterstitialAdOpenEvent = [this] { OnInterstitialAdOpen(); };
    AdsServices::OnInterstitialAdCloseEvent = [this] { OnInterstitialAdClosed(); };
    AdsServices::OnInterstitialAdReadyEvent = [this] { OnInterstitialAdReady(); };
    AdsServices::OnRewardedAdOpenEvent = [this] { OnRewardedAdOpen(); };
    AdsServices::OnRewardedAdCloseEvent = [this] { OnRewardedAdClosed(); };
    AdsServices::OnRewardedAdReadyEvent = [this] { OnRewardedAdReady(); };
    AdsServices::OnRewardedAdLoadFailedEvent = [this] { OnRewardedAdLoadFailed(); };
    AdsServices::OnRewardedAdRewardedEvent = [this] { OnRewardedAdRewarded(); };
}

// Restarts both pacing measures, the clock and the count of requests. Init and an interstitial's
// close pass 1, a rewarded video's close passes 2. With a chosen delay of 30 at game time 100,
// nextAdsTime becomes 130.
void AdsManager::SetNextAdsTime(int opt) {
    nextGameCount = 0;
    const RemoteConfig& t = Tunables();
    const float delay = opt == 0   ? t.Ad_DelayBeforeFirstFS
                        : opt == 1 ? t.Ad_DelayBetweenFS
                                   : t.Ad_DelayBetweenRVAndFS;
    nextAdsTime = Now() + delay;
}

void AdsManager::ShowBanner() {
    if (_ads && _ads->UseBanner()) _ads->ShowBanner();
}

void AdsManager::HideBanner() {
    if (_ads && _ads->UseBanner()) _ads->HideBanner();
}

bool AdsManager::IsInterstitialAdReady() {
    return _ads && _ads->IsInterstitialReady();
}

bool AdsManager::IsRewardedAdReady() {
    return _ads && _ads->IsRewardedVideoReady();
}

void AdsManager::RequestInterstitialAd(Callback onReward, Callback onFail, int32_t level,
                                       LevelDifficulty difficulty, const std::string& where) {
    // Refused requests count too. With Ad_DuzGamesBetweenFS at 3, the third request since the last
    // reset is eligible even if nextAdsTime has not come. The count is reset by SetNextAdsTime and
    // not here, so a request that finds nothing loaded leaves the next one eligible. A refused
    // request runs neither callback.
    ++nextGameCount;
    const bool eligible = Now() > nextAdsTime || nextGameCount >= Tunables().Ad_DuzGamesBetweenFS;
    if (eligible && StoredLevel() >= 1)
        ShowInterstitialAd(std::move(onReward), std::move(onFail), level, difficulty, where);
}

void AdsManager::StoreCallbacks(Callback onReward, Callback onFail) {
    OnReward = std::move(onReward);
    OnFail = std::move(onFail);
    // The new number differs from decided_, which opens the decision for this showing.
    ++showing_;
}

void AdsManager::ShowInterstitialAd(Callback onReward, Callback onFail, int32_t level,
                                    LevelDifficulty difficulty, const std::string& where) {
    LogAnalytic::LogInterstitialAdCallEvent();
    _isFinishWatchAds = false;
    if (!_ads) return;
    // With nothing loaded, the call only asks for a load: it takes no showing number and runs
    // neither callback.
    if (!_ads->IsInterstitialReady()) {
        _ads->LoadInterstitial();
        return;
    }
    // Stored before the adapter is called, so that the notices of this showing find its own
    // callbacks and number.
    StoreCallbacks(std::move(onReward), std::move(onFail));
    _ads->ShowInterstitial();
    LogAnalytic::LogAdShowMinorCustomEvent(InterstitialAdType, where);
    LogAnalytic::LogAdShowCustomEvent(InterstitialAdType, level, difficulty, where);
}

// A first call that finds no video hands its callbacks to RetryRewardedVideo, which calls back
// here with isRetry set. That flag ends the cycle: a second miss goes to an interstitial instead
// of another wait.
void AdsManager::ShowRewardedAd(Callback onReward, Callback onFail, int32_t level, LevelDifficulty difficulty,
                                const std::string& where, bool isRetry) {
    LogAnalytic::LogRewardedAdCallEvent();
    if (!_ads) return;
    if (_ads->IsRewardedVideoReady()) {
        _isFinishWatchAds = false;
        StoreCallbacks(std::move(onReward), std::move(onFail));
        _ads->ShowRewardedVideo();
        LogAnalytic::LogAdShowMinorCustomEvent(RewardedAdType, where);
        LogAnalytic::LogAdShowCustomEvent(RewardedAdType, level, difficulty, where);
        return;
    }
    // Also asked for on the retry, where it can only serve a later request.
    LoadRewardedAds();
    if (isRetry) {
        ShowInterstitialAd(std::move(onReward), std::move(onFail), level, difficulty, where);
        return;
    }
    if (waitingOverlay) waitingOverlay(true);
    StartCoroutine(
        RetryRewardedVideo(std::move(onReward), std::move(onFail), level, difficulty, where, true));
}

void AdsManager::LoadRewardedAds() {
    // Set before the load is asked for; the ready and load-failed notices clear it, and
    // RetryRewardedVideo waits on it.
    isCaching = true;
    if (_ads) _ads->LoadRewardedVideo();
}

// The placement is taken by value because the coroutine outlives the call that started it; a
// reference could dangle after the first suspension.
Routine AdsManager::RetryRewardedVideo(Callback onReward, Callback onFail, int32_t level,
                                       LevelDifficulty difficulty, std::string where, bool isRetry) {
    ++waiting_;
    // The tests fall every 0.2 s from the start, not 0.2 s after the frame that ran the last
    // one: frame times add up in single precision and would push each test a frame later.
    const double start = Time::time;
    auto elapsed = [start] { return Time::time - start + kTimeSlack; };
    // Ends when a notice clears isCaching or the time is up. Started at 10 with Ad_WaitDuzTime at
    // 1, the tests fall at 10.2, 10.4 and so on up to 11.0, where the wait ends. The slack lets a
    // frame at 10.19995 pass for 10.2.
    for (int step = 1; isCaching && elapsed() < static_cast<double>(Tunables().Ad_WaitDuzTime); ++step) {
        const double due = start + step * static_cast<double>(kRetryStep);
        co_await Until{[due] { return Time::time + kTimeSlack >= due; }};
    }
    --waiting_;
    if (waitingOverlay) waitingOverlay(false);
    ShowRewardedAd(std::move(onReward), std::move(onFail), level, difficulty, where, isRetry);
}

void AdsManager::OnInterstitialAdOpen() {
    LogAnalytic::LogInterstitialAdDisplayedEvent();
    LogAnalytic::LogAdOpenCustomEvent(InterstitialAdType);
}

void AdsManager::OnInterstitialAdClosed() {
    // An interstitial has no reward notice: closing it counts as watching it, so the reward
    // callback is the one that runs.
    _isFinishWatchAds = true;
    LogAnalytic::LogAdCompleteCustomEvent(InterstitialAdType);
    CheckReward();
    SetNextAdsTime(1);
}

void AdsManager::OnInterstitialAdReady() {
    LogAnalytic::LogInterstitialAdApiCalledEvent();
}

void AdsManager::OnRewardedAdOpen() {
    LogAnalytic::LogRewardedAdDisplayedEvent();
    LogAnalytic::LogAdOpenCustomEvent(RewardedAdType);
}

// Leaves _isFinishWatchAds as it is: if no reward notice has set it by the time the decision runs,
// the failure callback is called. The next video is asked for at once.
void AdsManager::OnRewardedAdClosed() {
    CheckReward();
    LoadRewardedAds();
    SetNextAdsTime(2);
}

void AdsManager::OnRewardedAdReady() {
    isCaching = false;
    LogAnalytic::LogRewardedAdApiCalledEvent();
}

void AdsManager::OnRewardedAdLoadFailed() {
    // Ends a running wait early, so that the player is not held under the overlay until the time
    // limit.
    isCaching = false;
}

void AdsManager::OnRewardedAdRewarded() {
    _isFinishWatchAds = true;
    LogAnalytic::LogRewardedAdCompleteEvent();
    LogAnalytic::LogAdCompleteCustomEvent(RewardedAdType);
}

// The decision waits one pass of the main loop, so that a reward notice arriving just after
// the close notice still counts.
void AdsManager::CheckReward() {
    // The number is fixed now, while the flag and the callbacks are read when the posted function
    // runs. Two close notices for showing 3 post two functions; the first sets decided_ to 3 and
    // the second returns.
    const uint64_t showing = showing_;
    std::weak_ptr<int> alive = alive_;
    Engine::Post([this, alive, showing] {
        if (alive.expired() || showing == decided_) return;
        // Marked before the callback runs, so that one that throws is not called again for the
        // same showing.
        decided_ = showing;
        try {
            if (_isFinishWatchAds) {
                if (OnReward) OnReward();
            } else if (OnFail) {
                OnFail();
            }
        } catch (const std::exception& e) {
            Debug::LogError(std::string("Ads: a reward callback failed: ") + e.what());
        } catch (...) {
            Debug::LogError("Ads: a reward callback failed");
        }
    });
}

}  // namespace Mobkit
