/*
 * Forwards the manager's calls to the SDK under the identifiers that Init reads, and carries the
 * SDK's notices back through AdsServices::Raise. Init has to run first, because the other calls
 * use those identifiers. The setup call of each format then subscribes its handlers, and
 * OnShutdown removes them all. Interstitials are reloaded here after a close or a failure; a
 * rewarded video is reloaded here only when it fails to display.
 */
#include "mobkit/MediationAds.h"

#include "engine/Debug.h"
#include "engine/Screen.h"
#include "mobkit/AnalyticsService.h"
#include "mobkit/MobkitServices.h"
#include "records/RemoteConfig.h"

namespace Mobkit {

namespace {
constexpr Color kTransparent{0, 0, 0, 0};
constexpr float kPhoneWidth = 320, kTabletWidth = 728;

IAdSdk& Sdk() {
    return AdSdk::Instance();
}
}  // namespace

// Adds the handler and stores the matching removal. The stored undo refers to the notice itself,
// not a copy, so the SDK object must live until OnShutdown has run.
template <class E, class F>
void MediationAds::Subscribe(E& notice, F handler) {
    const auto token = notice.Add(std::move(handler));
    unsubscribe_.push_back([&notice, token] { notice.Remove(token); });
}

void MediationAds::Log(const std::string& text) {
    Debug::Log(kLogTag + " " + text);
}

void MediationAds::Init() {
    _position = BannerPosition::Bottom;
    _useBanner = true;
    // The remote configuration must exist by now: it is dereferenced without a test. Identifiers
    // are copied, so later changes to it do not reach this object until Init runs again.
    const RemoteConfig& tunables = *RemoteConfig::instance;
    _bannerAdId = tunables.Duz_BannerAdUnitId;
    _interstitialAdId = tunables.Duz_InterstitialAdUnitId;
    _rewardedAdId = tunables.Duz_RewardedAdUnitId;
    // The key goes in before the SDK is started, so that it is there when initialisation begins.
    Sdk().SetSdkKey(tunables.Duz_SDKKey);
    Sdk().InitializeSdk();
}

float MediationAds::BannerWidth(int updateBannerSize) {
    // A setting of 1 asks for the full screen width in dp: 1080 pixels at 480 dpi give 1080 * 160
    // / 480 = 360. Other values pick the fixed width of the device class.
    if (updateBannerSize == 1) return static_cast<float>(Screen::width) * 160.0f / Screen::dpi;
    return MobkitServices::IsTablet() ? kTabletWidth : kPhoneWidth;
}

void MediationAds::CreateBanner(float widthDp) {
    Sdk().CreateBanner(_bannerAdId, _position == BannerPosition::Top ? IAdSdk::BannerSpot::TopCenter
                                                                     : IAdSdk::BannerSpot::BottomCenter);
    // Width and colour address the banner by its identifier, so they follow its creation. This
    // also runs again after a failed load, which makes the new banner get both settings afresh.
    Sdk().SetBannerWidth(_bannerAdId, widthDp);
    Sdk().SetBannerBackgroundColor(_bannerAdId, kTransparent);
}

void MediationAds::InitBanner() {
    CreateBanner(BannerWidth(RemoteConfig::instance->UpdateBannerSize));
    // Subscribing after the creation misses nothing with the house network, which delivers its
    // notices on a later frame than the call.
    Subscribe(Sdk().onBannerLoadFailed,
              [this](const std::string&, const AdError&) { OnBannerAdLoadFailed(); });
}

// A failed banner comes back at the fixed width of the device class, whatever the setting.
void MediationAds::OnBannerAdLoadFailed() {
    CreateBanner(MobkitServices::IsTablet() ? kTabletWidth : kPhoneWidth);
}

void MediationAds::ShowBanner() {
    Sdk().ShowBanner(_bannerAdId);
}

void MediationAds::HideBanner() {
    Sdk().HideBanner(_bannerAdId);
}

// Each call adds another set of handlers, so a second call without OnShutdown between them would
// run every handler twice per notice.
void MediationAds::InitInterstitial() {
    IAdSdk& sdk = Sdk();
    Subscribe(sdk.onInterstitialDisplayed,
              [this](const std::string&, const AdInfo&) { OnInterstitialAdOpenEvent(); });
    Subscribe(sdk.onInterstitialLoaded,
              [this](const std::string&, const AdInfo&) { OnInterstitialAdReadyEvent(); });
    Subscribe(sdk.onInterstitialLoadFailed,
              [this](const std::string&, const AdError&) { OnInterstitialFailedEvent(); });
    Subscribe(sdk.onInterstitialDisplayFailed, [this](const std::string&, const AdError&, const AdInfo&) {
        OnInterstitialFailedToDisplayEvent();
    });
    Subscribe(sdk.onInterstitialHidden,
              [this](const std::string&, const AdInfo&) { OnInterstitialAdCloseEvent(); });
    // Asked for last, once the handlers that deal with its success or failure are in place.
    sdk.LoadInterstitial(_interstitialAdId);
}

bool MediationAds::IsInterstitialReady() {
    return Sdk().IsInterstitialReady(_interstitialAdId);
}

void MediationAds::LoadInterstitial() {
    Sdk().LoadInterstitial(_interstitialAdId);
}

void MediationAds::ShowInterstitial() {
    Sdk().ShowInterstitial(_interstitialAdId);
}

void MediationAds::InitRewardedVideo() {
    IAdSdk& sdk = Sdk();
    Subscribe(sdk.onRewardedDisplayed,
              [this](const std::string&, const AdInfo&) { OnRewardedAdOpenEvent(); });
    Subscribe(sdk.onRewardedLoadFailed,
              [this](const std::string&, const AdError&) { OnRewardedAdLoadFailedEvent(); });
    Subscribe(sdk.onRewardedLoaded, [this](const std::string&, const AdInfo&) { OnRewardedAdLoadedEvent(); });
    Subscribe(sdk.onRewardedDisplayFailed, [this](const std::string&, const AdError&, const AdInfo&) {
        OnRewardedAdFailedToDisplayEvent();
    });
    Subscribe(sdk.onRewardedHidden, [this](const std::string&, const AdInfo&) { OnRewardedAdCloseEvent(); });
    Subscribe(sdk.onRewardedReceivedReward,
              [this](const std::string&, const AdReward&, const AdInfo&) { OnRewardedAdRewardedEvent(); });
    // The first load starts here; later ones come from LoadRewardedVideo, which most outcomes
    // leave to the listeners of the raised events.
    sdk.LoadRewardedAd(_rewardedAdId);
}

bool MediationAds::IsRewardedVideoReady() {
    return Sdk().IsRewardedAdReady(_rewardedAdId);
}

void MediationAds::LoadRewardedVideo() {
    Log("RewardedAd load");
    Sdk().LoadRewardedAd(_rewardedAdId);
}

void MediationAds::ShowRewardedVideo() {
    Sdk().ShowRewardedAd(_rewardedAdId);
}

void MediationAds::InitMeasureAdRevenue() {
    IAdSdk& sdk = Sdk();
    // One handler serves four formats, since the impression itself carries what the analytics
    // event needs. It is copied into each subscription and holds only this object's pointer, so
    // the object must outlive them.
    auto paid = [this](const std::string&, const AdInfo& impression) { OnAdRevenuePaidEvent(impression); };
    Subscribe(sdk.onInterstitialRevenuePaid, paid);
    Subscribe(sdk.onRewardedRevenuePaid, paid);
    Subscribe(sdk.onBannerRevenuePaid, paid);
    Subscribe(sdk.onMRecRevenuePaid, paid);
}

void MediationAds::OnPause(bool /*pause*/) {}

void MediationAds::OnShutdown() {
    // The list is moved out before the undos run, leaving the member empty: a second shutdown does
    // nothing, and a later setup starts a new list.
    auto undo = std::move(unsubscribe_);
    unsubscribe_.clear();
    for (auto& u : undo) u();
}

void MediationAds::OnInterstitialAdOpenEvent() {
    Log("OnInterstitialAdOpenEvent");
    AdsServices::Raise(AdsServices::OnInterstitialAdOpenEvent);
}

void MediationAds::OnInterstitialAdReadyEvent() {
    Log("OnInterstitialAdReadyEvent");
    AdsServices::Raise(AdsServices::OnInterstitialAdReadyEvent);
}

void MediationAds::OnInterstitialFailedEvent() {
    Log("OnInterstitialFailedEvent");
    // The failure is not raised to the game, only retried at once. The house network's shortest
    // load time keeps repeated failures from looping every frame.
    LoadInterstitial();
}

void MediationAds::OnInterstitialFailedToDisplayEvent() {
    Log("OnInterstitialFailedToDisplayEvent");
    // No close event is raised on this path; the replacement load is the whole response.
    LoadInterstitial();
}

// The next interstitial is asked for before the manager hears of the close.
void MediationAds::OnInterstitialAdCloseEvent() {
    Log("OnInterstitialAdCloseEvent");
    LoadInterstitial();
    AdsServices::Raise(AdsServices::OnInterstitialAdCloseEvent);
}

void MediationAds::OnRewardedAdOpenEvent() {
    Log("OnRewardedAdOpenEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdOpenEvent);
}

void MediationAds::OnRewardedAdCloseEvent() {
    Log("OnRewardedAdCloseEvent");
    // Unlike the interstitial close, this starts no load; the next video has to be requested
    // through LoadRewardedVideo.
    AdsServices::Raise(AdsServices::OnRewardedAdCloseEvent);
}

void MediationAds::OnRewardedAdLoadFailedEvent() {
    Log("OnRewardedAdLoadFailedEvent");
    // No retry here either: whoever handles the event decides when to load again.
    AdsServices::Raise(AdsServices::OnRewardedAdLoadFailedEvent);
}

void MediationAds::OnRewardedAdLoadedEvent() {
    Log("OnRewardedAdReadyEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdReadyEvent);
}

void MediationAds::OnRewardedAdFailedToDisplayEvent() {
    Log("OnRewardedAdFailedToDisplayEvent");
    LoadRewardedVideo();
}

void MediationAds::OnRewardedAdRewardedEvent() {
    Log("OnRewardedAdRewardedEvent");
    AdsServices::Raise(AdsServices::OnRewardedAdRewardedEvent);
}

void MediationAds::OnAdRevenuePaidEvent(const AdInfo& impression) {
    // The parameter list is kept and refilled: a banner pays every half minute of a battle.
    if (impressionParams_.empty())
        impressionParams_ = {{"ad_platform", kAdPlatform}, {"ad_source", std::string()},
                             {"ad_unit_name", std::string()}, {"ad_format", std::string()},
                             {"value", 0.0}, {"currency", std::string("USD")}};
    // Slots are filled by position, so these indices must follow the order of the list above. The
    // strings there are real std::string values because std::get throws if the slot holds another
    // type. Platform and currency keep their first values.
    std::get<std::string>(impressionParams_[1].value) = impression.networkName;
    std::get<std::string>(impressionParams_[2].value) = impression.adUnitIdentifier;
    std::get<std::string>(impressionParams_[3].value) = impression.placement;
    impressionParams_[4].value = impression.revenue;
    AnalyticsService::LogEvent("ad_impression", impressionParams_);
}

}  // namespace Mobkit
