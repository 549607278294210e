/*
 * Plays the part of a player facing advertisements: it reports what is on screen and steps the
 * game frame by frame until an ad can be closed. Queries start from the SDK singleton, cast to the
 * house network, whose current showing gives both the ad's type and its screen component.
 * WatchRequested waits for a pending request and hands an ad that appears to CloseAd, which
 * watches it, presses its close button and lets the outcome settle. Both return the frames they
 * spent and write their findings into the caller's JSON object.
 */
#include "app/sim/SimAds.h"

#include <algorithm>

#include "app/sim/SimArgs.h"
#include "app/sim/SimButtons.h"
#include "app/sim/SimGame.h"
#include "engine/GameObject.h"
#include "mobkit/AdSdk.h"
#include "mobkit/AdsManager.h"
#include "mobkit/EventPipeline.h"
#include "mobkit/HouseAdNetwork.h"
#include "mobkit/HouseAdScreen.h"
#include "mobkit/MediationAds.h"
#include "records/RemoteConfig.h"

using Mobkit::HouseAdNetwork;

namespace {
constexpr int32_t kAfterClose = 2;

Mobkit::HouseAdScreen* AdScreen() {
    HouseAdNetwork* n = SimAds::Network();
    const HouseAdNetwork::Showing* s = n ? n->showing() : nullptr;
    return s && s->screen ? s->screen->GetComponent<Mobkit::HouseAdScreen>() : nullptr;
}

Mobkit::AdsManager* Manager() {
    return Mobkit::AdsManager::Instance();
}
}  // namespace

// Null when the SDK instance is some other implementation; the queries here then report no ad on
// screen.
HouseAdNetwork* SimAds::Network() {
    return dynamic_cast<HouseAdNetwork*>(&Mobkit::AdSdk::Instance());
}

// An empty string means no ad is showing, which the wait loops below test for. A format other than
// REWARDED is reported as an interstitial.
std::string SimAds::OnScreen() {
    HouseAdNetwork* n = Network();
    const HouseAdNetwork::Showing* s = n ? n->showing() : nullptr;
    if (!s) return {};
    return s->format == HouseAdNetwork::Format::REWARDED ? Mobkit::AdsManager::RewardedAdType
                                                         : Mobkit::AdsManager::InterstitialAdType;
}

std::string SimAds::Describe() {
    const std::string shown = OnScreen();
    return shown == Mobkit::AdsManager::RewardedAdType ? "rewarded video" : shown;
}

GameObject* SimAds::CloseButton() {
    Mobkit::HouseAdScreen* screen = AdScreen();
    return screen ? screen->btnClose : nullptr;
}

// The configured wait, with negatives raised to 0, plus 2 seconds of slack. Without a remote
// config the wait is 10, so the result is 12 seconds' worth of frames.
int32_t SimAds::WaitFrames() {
    const float wait = RemoteConfig::instance ? RemoteConfig::instance->Ad_WaitDuzTime : 10;
    return static_cast<int32_t>((std::max(0.0f, wait) + 2) * SimGame::kFramesPerSecond);
}

Json::Value SimAds::State() {
    Json::Value out = Json::Value::object();
    Mobkit::AdsManager* m = Manager();
    out["started"] = m->initialized;
    out["nextAdsTime"] = m->nextAdsTime;
    out["nextGameCount"] = m->nextGameCount;
    out["isCaching"] = m->isCaching;
    out["waiting"] = m->waitingRoutines();
    const std::string shown = OnScreen();
    out["onScreen"] = shown.empty() ? Json::Value(nullptr) : Json::Value(shown);
    if (HouseAdNetwork* n = Network()) {
        // The unit ids come from the mediation object, so these two keys are left out when the
        // manager holds another kind of ads object.
        if (auto* ads = dynamic_cast<Mobkit::MediationAds*>(m->_ads.get())) {
            out["interstitial"] = n->UnitState(ads->interstitialAdId());
            out["rewarded"] = n->UnitState(ads->rewardedAdId());
        }
        out["banner"] = n->bannerVisible();
        out["loads"] = n->loadsStarted();
    }
    out["outbox"] = Mobkit::EventPipeline::Outbox().Size();
    return out;
}

const char* SimAds::CloseName(Close c) {
    switch (c) {
        case Close::REWARD:
            return "reward";
        case Close::NO_REWARD:
            return "noReward";
        case Close::REWARD_AFTER_CLOSE:
            return "rewardAfterClose";
    }
    return "reward";
}

// `maxFrames` limits only the wait for an ad to appear; 0 demands one already on screen. Throws
// ScriptError if none comes.
int32_t SimAds::CloseAd(Close how, int32_t maxFrames, Json::Value& out) {
    int32_t frames = 0;
    while (OnScreen().empty() && frames < maxFrames) {
        SimGame::Frames(1);
        ++frames;
    }
    const std::string shown = OnScreen();
    if (shown.empty())
        throw ScriptError("no advertisement came on screen within " +
                          std::to_string(maxFrames / SimGame::kFramesPerSecond) + " s");
    out["shown"] = shown;
    const bool video = shown == Mobkit::AdsManager::RewardedAdType;
    if (how == Close::REWARD_AFTER_CLOSE) {
        if (!video)
            throw ScriptError("the advertisement on screen is an interstitial: it has no reward to hold");
        // Set before watching starts, because the reward may be granted during the frames stepped
        // below.
        Network()->holdRewardUntilClose = true;
    }
    Mobkit::HouseAdScreen* screen = AdScreen();
    // Watch: a video to its end, an interstitial until its close button shows.
    const int32_t cap = frames + static_cast<int32_t>((screen->videoSeconds + screen->closeAfter + 2) *
                                                      SimGame::kFramesPerSecond);
    auto watching = [&] {
        // NO_REWARD makes a video stop at once, with 0 watched seconds; an interstitial still
        // waits for its button whatever `how` says.
        if (!video) return screen->elapsed < screen->closeAfter || !CloseButton()->activeInHierarchy();
        return how != Close::NO_REWARD && !screen->rewardGranted;
    };
    const int32_t before = frames;
    while (watching() && frames < cap) {
        SimGame::Frames(1);
        ++frames;
    }
    out["watchedSeconds"] = static_cast<double>(frames - before) / SimGame::kFramesPerSecond;
    const SimButtons::Pressed pressed = SimButtons::Press("adClose");
    // The close notice comes on the next frame and the reward decision a pass after it.
    SimGame::Frames(kAfterClose);
    frames += pressed.frames + kAfterClose;
    out["closed"] = CloseName(how);
    return frames;
}

int32_t SimAds::WatchRequested(Json::Value& out) {
    int32_t frames = 0;
    const int32_t cap = WaitFrames();
    // The request may wait under the overlay for a load; then a video, an interstitial in its
    // place, or nothing comes up.
    while (OnScreen().empty() && Manager()->waitingRoutines() > 0 && frames < cap) {
        SimGame::Frames(1);
        ++frames;
    }
    // No ad is a valid outcome here, recorded as null, whereas CloseAd would throw.
    if (OnScreen().empty()) {
        out["shown"] = nullptr;
        return frames;
    }
    // The ad is already up, so CloseAd needs no waiting allowance, and its count starts at 0 and
    // can be added without overlap.
    return frames + CloseAd(Close::REWARD, 0, out);
}
