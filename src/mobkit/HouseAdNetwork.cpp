/*
 * Simulates an advertising network inside the game: loads are timers, fill is drawn from a seeded
 * generator or a script, and full-screen advertisements and the banner are canvases built here.
 * InitializeSdk must come first, since loads, full-screen shows and the banner depend on started_.
 * A full-screen unit goes from idle to loading, ready, showing and back to idle, and must be
 * loaded again after each showing. Listeners are not called from inside a request: events are
 * queued with their frame number, and Pump, run each frame by a host object, raises them on a
 * later frame. AdSdk at the end owns the network in use.
 */
#include "mobkit/HouseAdNetwork.h"

#include <algorithm>

#include "engine/Audio.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/FreeSlots.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "mobkit/HouseAdScreen.h"
#include "mobkit/MobkitServices.h"

namespace Mobkit {

namespace {
// Set by EnsureHost and cleared by the destructor. Host objects can outlive their network, so they
// compare their pointer with this one before following it; a stale pointer then fails the
// comparison and is not dereferenced.
HouseAdNetwork* current = nullptr;  // the network the host objects serve

constexpr int kErrorNoFill = 204, kErrorNotReady = -23, kErrorDisplay = -5201;
// Heights in density-independent units; BannerHeightPixels converts them for the screen.
constexpr float kPhoneBannerHeight = 50, kTabletBannerHeight = 90;
constexpr Color kBackdrop = Color::Hex(0x05070f, 1.0f);

// Drives the network from the frame loop: without this object neither timers nor notices would
// move.
class NetworkHost : public Component {
public:
    HouseAdNetwork* network = nullptr;
    void Update() override {
        if (network && network == current) network->Pump();
    }
    void OnDestroy() override {
        if (network && network == current) network->Forget(gameObject);
    }
};

// On the network's own canvases: tells the network when one goes, so that it never holds a
// freed object.
class NetworkObject : public Component {
public:
    HouseAdNetwork* network = nullptr;
    void OnDestroy() override {
        if (network && network == current) network->Forget(gameObject);
    }
};

// A screen-space canvas of its own, kept across scene loads.
GameObject* MakeCanvas(const std::string& name, int sortingOrder, bool safeArea) {
    GameObject* go = GameObject::Create(name);
    auto* canvas = go->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->expand = true;
    canvas->fitSafeArea = safeArea;
    canvas->sortingOrder = sortingOrder;
    SceneManager::DontDestroyOnLoad(go);
    return go;
}

GameObject* Stretch(const std::string& name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Stretch();
    return go;
}
}  // namespace

HouseAdNetwork::HouseAdNetwork(AdNetworkSettings settings)
    : settings_(std::move(settings)), rng_(settings_.seed) {}

HouseAdNetwork::~HouseAdNetwork() {
    // The world may already be gone (a reset destroys the objects first); the host objects
    // only ever reach the network through `current`.
    if (current == this) current = nullptr;
    // The screen pointer is only tested, not followed, since the object behind it may already be
    // destroyed. Sound would otherwise stay suspended when the network goes in the middle of an
    // advertisement.
    if (showing_.screen) Audio::SetSuspended(false);
}

// Nulling the pointer is what allows a rebuild: EnsureHost makes a new host when host_ is null,
// and UpdateBannerView a new banner canvas when bannerView_ is null.
void HouseAdNetwork::Forget(GameObject* go) {
    if (go == host_) host_ = nullptr;
    if (go == bannerView_) bannerView_ = nullptr;
}

void HouseAdNetwork::EnsureHost() {
    // Claimed before the early return, so that a network which already has its host becomes the
    // served one again.
    current = this;
    if (host_) return;
    host_ = GameObject::Create("[HouseAdNetwork]");
    host_->AddComponent<NetworkHost>()->network = this;
    SceneManager::DontDestroyOnLoad(host_);
}

void HouseAdNetwork::InitializeSdk() {
    // Without a key started_ stays false, so later loads do nothing and shows are answered with
    // "not ready". The error is logged once, however often the start is tried.
    if (sdkKey_.empty()) {
        if (!refusedLogged_)
            Debug::LogError(
                "Ads: no SDK key is set (Duz_SDKKey); the ad network does not start and no "
                "advertisement will load");
        refusedLogged_ = true;
        return;
    }
    started_ = true;
    EnsureHost();
    // The half added before the cast rounds to the nearest percent: a fill of 0.29 times 100 is
    // 28.999... in binary and would print as 28 without it. The load time is cut to four
    // characters, so 1.5 prints as 1.50.
    Debug::Log("Ads: " + settings_.networkName + " started (load " +
               std::to_string(settings_.loadSeconds).substr(0, 4) + " s, fill " +
               std::to_string(static_cast<int>(settings_.fill * 100 + 0.5)) + " %)");
}

void HouseAdNetwork::Queue(std::function<void()> notice) {
    // The frame number holds the notice back until a later frame, so a caller has returned from
    // Load or Show before its listener hears the result. The -1 means no revenue slot; such a
    // notice carries a function instead.
    notices_.push_back({Time::frameCount, std::move(notice), -1});
}

void HouseAdNetwork::After(double seconds, std::function<void()> fn) {
    // Unscaled time, because PauseGame sets the time scale to 0 and a load must still finish
    // behind an advertisement. The sequence number orders timers that fall due at the same moment.
    timers_.push_back({Time::unscaledTime + seconds, ++timerSeq_, std::move(fn)});
}

void HouseAdNetwork::Pump() {
    // Timers due now queue their notices; notices queued on an earlier frame go out now, in
    // the order they were queued. Most frames have neither, and cost only the two checks. The
    // lists of what is due are kept from frame to frame (a banner impression every half
    // minute of a battle must not allocate); a timer or notice may start another Pump, which
    // then takes fresh lists.
    if (!timers_.empty()) {
        // Due timers are moved out before any of them runs, because a timer function may call
        // After and so add to timers_, which must not happen while that list is being walked.
        std::vector<Timer> due = std::move(dueTimers_);
        due.clear();
        for (auto it = timers_.begin(); it != timers_.end();) {
            if (it->at <= Time::unscaledTime) {
                due.push_back(std::move(*it));
                it = timers_.erase(it);
            } else {
                ++it;
            }
        }
        // std::sort does not keep the order of equal elements, so seq decides: two timers due at
        // 3.0 with numbers 4 and 5 run in that order, as they were set.
        std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
            return a.at < b.at || (a.at == b.at && a.seq < b.seq);
        });
        for (Timer& t : due) t.fn();
        due.clear();
        // A nested Pump may have put a list of its own back meanwhile; the one with the larger
        // capacity is kept.
        if (dueTimers_.capacity() < due.capacity()) dueTimers_ = std::move(due);
    }
    if (!notices_.empty()) {
        std::vector<Notice> ready = std::move(readyNotices_);
        ready.clear();
        // By hand rather than std::stable_partition, which takes a buffer from the heap.
        size_t kept = 0;
        // Notices of this frame are shifted to the front in their order, and kept counts them.
        // With frames 7, 8, 8 at frame 8, the first goes to ready and the other two move to places
        // 0 and 1. The address test avoids moving a notice onto itself, which could empty its
        // function.
        for (Notice& n : notices_) {
            if (n.frame < Time::frameCount)
                ready.push_back(std::move(n));
            else if (&notices_[kept++] != &n)
                notices_[kept - 1] = std::move(n);
        }
        notices_.erase(notices_.begin() + static_cast<std::ptrdiff_t>(kept), notices_.end());
        for (Notice& n : ready) {
            if (n.raise) {
                n.raise();
            } else {
                // A notice without a function is a banner impression. Its slot is given back after
                // the handlers have run, since info refers into it and a nested Pump could
                // otherwise fill it with the next impression.
                const AdInfo& info = revenueSlots_[n.revenueSlot];
                onBannerRevenuePaid.Raise(info.adUnitIdentifier, info);
                freeRevenueSlots_.push_back(n.revenueSlot);
            }
        }
        ready.clear();
        if (readyNotices_.capacity() < ready.capacity()) readyNotices_ = std::move(ready);
    }
    // Banner impressions while it stays on screen. The impression's details wait in a kept
    // slot rather than in a notice of their own.
    if (bannerVisible() && Time::unscaledTime >= banner_.nextImpression) {
        // Counted from now rather than from the missed due time, so a long stall yields one
        // impression and not a burst: due at 30 with a refresh of 30 seconds, but reached at 95,
        // the next one is due at 125.
        banner_.nextImpression = Time::unscaledTime + settings_.bannerRefreshSeconds;
        const int32_t slot = TakeSlot(revenueSlots_, freeRevenueSlots_);
        FillInfo(revenueSlots_[slot], banner_.adUnitId, Format::BANNER);
        notices_.push_back({Time::frameCount, nullptr, slot});
    }
}

AdNetworkSettings::Outcome HouseAdNetwork::NextOutcome() {
    // The script is used up first, one entry per full-screen load in the order the loads start,
    // whatever the unit. DISPLAY_FAIL can come only from there; the draw below gives FILL or
    // NO_FILL.
    if (!settings_.script.empty()) {
        const auto o = settings_.script.front();
        settings_.script.pop_front();
        return o;
    }
    // 53 random bits as a fraction: the same on every standard library, unlike the
    // distributions.
    const double u = static_cast<double>(rng_() >> 11) * (1.0 / 9007199254740992.0);
    // u is at least 0 and always below 1, so a fill of 0 never fills and a fill of 1 always does.
    // With a fill of 0.9, a draw of 0.35 fills and one of 0.95 does not.
    return u < settings_.fill ? AdNetworkSettings::Outcome::FILL : AdNetworkSettings::Outcome::NO_FILL;
}

AdInfo HouseAdNetwork::Info(const std::string& adUnitId, Format format) const {
    AdInfo info;
    FillInfo(info, adUnitId, format);
    return info;
}

void HouseAdNetwork::FillInfo(AdInfo& info, const std::string& adUnitId, Format format) const {
    // Writes every field set here into an existing object, so that Pump can reuse an impression
    // slot without details of its earlier use remaining in them.
    info.adUnitIdentifier = adUnitId;
    info.networkName = settings_.networkName;
    const double ecpm = format == Format::INTERSTITIAL ? settings_.ecpmInterstitial
                        : format == Format::REWARDED   ? settings_.ecpmRewarded
                                                       : settings_.ecpmBanner;
    info.placement = format == Format::INTERSTITIAL ? "interstitial"
                     : format == Format::REWARDED   ? "rewarded"
                                                    : "banner";
    // eCPM is the price of a thousand impressions, so an eCPM of 12 gives 0.012 for this one.
    info.revenue = ecpm / 1000.0;
}

void HouseAdNetwork::Load(const std::string& adUnitId, Format format) {
    if (!started_) return;
    Unit& unit = units_[adUnitId];
    unit.format = format;
    // A load while one runs or one is ready changes nothing, as with the usual SDKs.
    if (unit.status != Status::IDLE) return;
    unit.status = Status::LOADING;
    // The outcome is drawn when the load starts, not when it ends, so the results follow the order
    // of the Load calls even if the loads overlap. Show reads the same value later to decide on a
    // display failure.
    unit.outcome = NextOutcome();
    unit.loadId = ++lastLoadId_;
    ++loadsStarted_;
    const uint64_t id = unit.loadId;
    After(std::max(settings_.loadSeconds, kShortestLoad), [this, adUnitId, format, id] {
        // The unit is looked up afresh, since time has passed since the request. The number and
        // status tests let this timer finish only the load that started it.
        Unit& u = units_[adUnitId];
        if (u.loadId != id || u.status != Status::LOADING) return;
        const AdInfo info = Info(adUnitId, format);
        if (u.outcome == AdNetworkSettings::Outcome::NO_FILL) {
            u.status = Status::IDLE;
            const AdError error{kErrorNoFill, "no fill"};
            Queue([this, adUnitId, format, error] {
                (format == Format::INTERSTITIAL ? onInterstitialLoadFailed : onRewardedLoadFailed)
                    .Raise(adUnitId, error);
            });
            return;
        }
        // The unit is ready from this moment, while the notice goes out on a later frame; IsReady
        // can therefore answer true before a listener has heard of the load.
        u.status = Status::READY;
        Queue([this, adUnitId, format, info] {
            (format == Format::INTERSTITIAL ? onInterstitialLoaded : onRewardedLoaded).Raise(adUnitId, info);
        });
    });
}

bool HouseAdNetwork::IsReady(const std::string& adUnitId, Format format) const {
    auto it = units_.find(adUnitId);
    // The format must match too, so a unit loaded as an interstitial is not ready as a rewarded
    // video.
    return started_ && it != units_.end() && it->second.format == format &&
           it->second.status == Status::READY;
}

void HouseAdNetwork::Show(const std::string& adUnitId, Format format) {
    const AdInfo info = Info(adUnitId, format);
    auto fail = [this, adUnitId, format, info](int code, const char* message) {
        const AdError error{code, message};
        Queue([this, adUnitId, format, info, error] {
            (format == Format::INTERSTITIAL ? onInterstitialDisplayFailed : onRewardedDisplayFailed)
                .Raise(adUnitId, error, info);
        });
    };
    // One full-screen advertisement at a time: a second request is refused even if its unit is
    // ready, and that unit stays ready for a later try.
    if (!IsReady(adUnitId, format) || showing_.screen) {
        fail(kErrorNotReady, "not ready");
        return;
    }
    Unit& unit = units_[adUnitId];
    if (unit.outcome == AdNetworkSettings::Outcome::DISPLAY_FAIL) {
        // A failed display uses up the loaded advertisement. The unit is idle before the notice
        // goes out, so a listener can call Load from its handler.
        unit.status = Status::IDLE;
        fail(kErrorDisplay, "display failed");
        return;
    }
    unit.status = Status::SHOWING;
    const bool rewarded = format == Format::REWARDED;

    // The backdrop covers the whole screen, notch and home bar included, so that no tap
    // reaches the game; the creative sits inside the safe area above it.
    canvas_ = MakeCanvas("[HouseAd]", kFullScreenSortingOrder, false);
    auto* back = Stretch("backdrop", &canvas_->transform)->AddComponent<Image>();
    back->color = kBackdrop;
    back->raycastTarget = true;
    GameObject* content = MakeCanvas("[HouseAdContent]", kFullScreenSortingOrder + 1, true);
    contentCanvas_ = content;
    const std::string& path = rewarded ? kRewardedTemplate : kInterstitialTemplate;
    GameObject* creative =
        Resources::HasTemplate(path) ? Resources::Instantiate(path, &content->transform) : nullptr;
    // Without a template, or when none could be instantiated, a bare stretched object takes its
    // place, so the showing still has a HouseAdScreen and can be closed.
    if (!creative) creative = Stretch("creative", &content->transform);
    auto* screen = creative->GetComponent<HouseAdScreen>();
    if (!screen) screen = creative->AddComponent<HouseAdScreen>();
    screen->rewarded = rewarded;
    screen->closeAfter = static_cast<float>(settings_.interstitialCloseSeconds);
    screen->videoSeconds = static_cast<float>(settings_.rewardedSeconds);

    // Filled before the pause is announced, because game code may react to the pause; a Show from
    // there finds a screen set and is refused.
    showing_ = {format, adUnitId, creative, false, Time::unscaledTime};
    PauseGame();
    // Both events share one notice, so the revenue event always follows the displayed one in the
    // same frame.
    Queue([this, adUnitId, format, info] {
        (format == Format::INTERSTITIAL ? onInterstitialDisplayed : onRewardedDisplayed)
            .Raise(adUnitId, info);
        (format == Format::INTERSTITIAL ? onInterstitialRevenuePaid : onRewardedRevenuePaid)
            .Raise(adUnitId, info);
    });
}

void HouseAdNetwork::PauseGame() {
    // There is one place for the saved value. It holds because Show refuses a second showing;
    // pausing twice would save the 0 and leave the game frozen after the resume.
    savedTimeScale_ = Time::timeScale;
    Time::timeScale = 0;
    Audio::SetSuspended(true);
    Engine::SendApplicationPause(true);
}

void HouseAdNetwork::ResumeGame() {
    // Restores the speed found at the pause, say 0.5 in slow motion; a change the game made to the
    // time scale during the advertisement is overwritten.
    Time::timeScale = savedTimeScale_;
    Audio::SetSuspended(false);
    Engine::SendApplicationPause(false);
}

void HouseAdNetwork::GrantReward() {
    // rewardSent limits a showing to one reward, however often the grant is reported.
    if (!showing_.screen || showing_.format != Format::REWARDED || showing_.rewardSent) return;
    // Returns without setting rewardSent, which is how CloseShowing knows that the reward is still
    // owed.
    if (holdRewardUntilClose) return;  // sent after the close notice instead
    showing_.rewardSent = true;
    const std::string adUnitId = showing_.adUnitId;
    const AdInfo info = Info(adUnitId, Format::REWARDED);
    Queue([this, adUnitId, info] { onRewardedReceivedReward.Raise(adUnitId, AdReward{"coins", 1}, info); });
}

void HouseAdNetwork::CloseShowing(bool withReward) {
    if (!showing_.screen) return;
    const Showing closed = showing_;
    auto* screen = closed.screen->GetComponent<HouseAdScreen>();
    // Read before the canvases are destroyed, since the screen component goes with them.
    const bool earned = withReward || (screen && screen->rewardGranted);
    // The showing, the canvases and the unit's status are all cleared before ResumeGame, which
    // runs game code through the pause notice. A second close from there returns at the top, and a
    // new load of this unit is accepted.
    showing_ = {};
    GameObject::Destroy(canvas_);
    GameObject::Destroy(contentCanvas_);
    canvas_ = contentCanvas_ = nullptr;
    units_[closed.adUnitId].status = Status::IDLE;
    ResumeGame();
    const AdInfo info = Info(closed.adUnitId, closed.format);
    const std::string adUnitId = closed.adUnitId;
    if (closed.format == Format::INTERSTITIAL) {
        Queue([this, adUnitId, info] { onInterstitialHidden.Raise(adUnitId, info); });
        // An interstitial leaves holdRewardUntilClose as it is; the flag waits for the next
        // rewarded close, which uses it up.
        return;
    }
    // A reward already sent by GrantReward is not repeated. If it is still owed, the queue order
    // decides what the listener sees: reward then hidden, or, with the hold set, hidden then
    // reward.
    const bool rewardNow = earned && !closed.rewardSent;
    const bool after = holdRewardUntilClose;
    holdRewardUntilClose = false;
    auto reward = [this, adUnitId, info] {
        onRewardedReceivedReward.Raise(adUnitId, AdReward{"coins", 1}, info);
    };
    if (rewardNow && !after) Queue(reward);
    Queue([this, adUnitId, info] { onRewardedHidden.Raise(adUnitId, info); });
    if (rewardNow && after) Queue(reward);
}

std::string HouseAdNetwork::UnitState(const std::string& adUnitId) const {
    // Uses find, so asking about an unknown unit does not create it; such a unit counts as idle.
    auto it = units_.find(adUnitId);
    if (it == units_.end()) return "idle";
    switch (it->second.status) {
        case Status::IDLE:
            return "idle";
        case Status::LOADING:
            return "loading";
        case Status::READY:
            return "ready";
        case Status::SHOWING:
            return "showing";
    }
    return "idle";
}

// --- banner ---------------------------------------------------------------------------------

void HouseAdNetwork::CreateBanner(const std::string& adUnitId, BannerSpot spot) {
    banner_.adUnitId = adUnitId;
    banner_.spot = spot;
    banner_.created = true;
    // Creating the banner again hides the old view until the new load is done, because
    // bannerVisible needs loaded.
    banner_.loaded = false;
    if (!started_) return;
    LoadBanner();
    UpdateBannerView();
}

void HouseAdNetwork::LoadBanner() {
    banner_.loading = true;
    // Takes its number from the same counter as the full-screen loads. If CreateBanner is called
    // again before the timer is due, the number moves on and the earlier timer does nothing.
    banner_.loadId = ++lastLoadId_;
    const uint64_t id = banner_.loadId;
    After(std::max(settings_.loadSeconds, kShortestLoad), [this, id] {
        if (banner_.loadId != id) return;
        banner_.loading = false;
        // Banners fill whenever the network fills at all; the failure script is for the
        // full-screen formats.
        if (settings_.fill <= 0) {
            const std::string adUnitId = banner_.adUnitId;
            Queue([this, adUnitId] { onBannerLoadFailed.Raise(adUnitId, AdError{kErrorNoFill, "no fill"}); });
            return;
        }
        banner_.loaded = true;
        // Due at once: a banner already asked for counts its first impression in this same Pump,
        // as timers run before the impression check. One shown later counts it on the first Pump
        // after that.
        banner_.nextImpression = Time::unscaledTime;
        UpdateBannerView();
    });
}

void HouseAdNetwork::SetBannerWidth(const std::string& adUnitId, float widthDp) {
    if (adUnitId == banner_.adUnitId) banner_.widthDp = widthDp;
    UpdateBannerView();
}

void HouseAdNetwork::SetBannerBackgroundColor(const std::string& /*adUnitId*/, Color /*color*/) {
    // The house creative fills its whole strip; there is no background left to colour.
}

void HouseAdNetwork::ShowBanner(const std::string& adUnitId) {
    if (!started_ || adUnitId != banner_.adUnitId || !banner_.created) return;
    banner_.wanted = true;
    UpdateBannerView();
}

void HouseAdNetwork::HideBanner(const std::string& adUnitId) {
    if (adUnitId != banner_.adUnitId) return;
    // Only the wish is withdrawn. The banner stays loaded, so ShowBanner brings it back without
    // another load.
    banner_.wanted = false;
    UpdateBannerView();
}

bool HouseAdNetwork::bannerVisible() const {
    return started_ && banner_.created && banner_.loaded && banner_.wanted;
}

float HouseAdNetwork::bannerHeightDp() const {
    return MobkitServices::IsTablet() ? kTabletBannerHeight : kPhoneBannerHeight;
}

// The space is kept from the moment the banner is asked for, loaded or not, so that the game's
// buttons do not jump under a finger when it arrives.
float HouseAdNetwork::BannerHeightPixels() const {
    const bool reserved = started_ && banner_.created && banner_.wanted;
    // One unit is one pixel at 160 dots per inch, so 50 units on a 480 dpi phone are 150 pixels.
    return reserved ? bannerHeightDp() * Screen::dpi / 160.0f : 0.0f;
}

void HouseAdNetwork::UpdateBannerView() {
    const bool visible = bannerVisible();
    if (!visible) {
        if (bannerView_) bannerView_->SetActive(false);
        return;
    }
    // Built the first time the banner is visible, then switched on and off. The NetworkObject on
    // it clears bannerView_ if the canvas is destroyed, so a later call builds another.
    if (!bannerView_) {
        bannerView_ = MakeCanvas("[HouseBanner]", kBannerSortingOrder, true);
        bannerView_->AddComponent<NetworkObject>()->network = this;
        GameObject* strip = GameObject::Create("strip", &bannerView_->transform);
        auto* rt = strip->AddComponent<RectTransform>();
        strip->AddComponent<HouseBanner>();
        // Catches taps so that none reaches the board under the strip.
        auto* face = strip->AddComponent<Image>();
        // Fully transparent, yet still a raycast target: it blocks taps without covering the
        // creative.
        face->color = Color{0, 0, 0, 0};
        face->raycastTarget = true;
        (void)rt;
        if (Resources::HasTemplate(kBannerTemplate))
            Resources::Instantiate(kBannerTemplate, &strip->transform);
    }
    auto* strip = bannerView_->transform.Find("strip");
    if (strip) {
        auto* rt = strip->gameObject->GetComponent<RectTransform>();
        // The anchor and the pivot share the same height, so the strip lies flush against its
        // edge: 1 puts its top at the top of the safe area, 0 its bottom at the bottom.
        const float y = banner_.spot == BannerSpot::TopCenter ? 1.0f : 0.0f;
        rt->SetAnchors({0.5f, y}, {0.5f, y});
        rt->pivot = {0.5f, y};
        rt->anchoredPosition = {0, 0};
        auto* b = strip->gameObject->GetComponent<HouseBanner>();
        b->widthDp = banner_.widthDp;
        b->heightDp = bannerHeightDp();
        b->LateUpdate();
    }
    bannerView_->SetActive(true);
}

// --- the SDK in use -------------------------------------------------------------------------

namespace {
// The SDK belongs to the world: a reset world starts with a fresh one.
void HookReset(std::unique_ptr<IAdSdk>& sdk) {
    // The static makes the registration happen once, although both Instance and Install come
    // through here. Sound is released as well, whichever SDK was installed, so that a reset during
    // an advertisement does not leave the next world silent.
    static bool hooked = (Engine::AddResetHook([] {
                              AdSdk::Install(nullptr);
                              Audio::SetSuspended(false);
                          }),
                          true);
    (void)hooked;
    (void)sdk;
}
}  // namespace

IAdSdk& AdSdk::Instance() {
    HookReset(sdk_);
    // Created on first use, and again after Install(nullptr), with the settings loaded afresh. The
    // returned reference is good until the next Install, which destroys the SDK it replaces.
    if (!sdk_) sdk_ = std::make_unique<HouseAdNetwork>(AdNetworkSettings::Load());
    return *sdk_;
}

void AdSdk::Install(std::unique_ptr<IAdSdk> sdk) {
    HookReset(sdk_);
    sdk_ = std::move(sdk);
}

}  // namespace Mobkit
