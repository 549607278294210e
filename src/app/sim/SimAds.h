// The advertising layer as a scenario sees and drives it: what the ads manager and the ad
// network are doing, and a player watching or closing the advertisement on screen through its
// close button.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Json.h"

class GameObject;

namespace Mobkit {
class HouseAdNetwork;
}

class SimAds {
public:
    // The network of this run (the runner installs the studio's own), or null.
    static Mobkit::HouseAdNetwork* Network();
    // "interstitial", "rewarded_video", or "" when no full-screen advertisement is up.
    static std::string OnScreen();
    // The same in words: "interstitial", "rewarded video".
    static std::string Describe();
    static GameObject* CloseButton();
    // The manager's pacing and flow state, what is loaded and shown, and the outbox size.
    static Json::Value State();

    enum class Close { REWARD, NO_REWARD, REWARD_AFTER_CLOSE };
    static const char* CloseName(Close c);
    // Waits (at most `maxFrames`) for a full-screen advertisement to come up, unless one is up,
    // then closes it as asked: REWARD watches a video to its end first, NO_REWARD closes at once
    // (an interstitial as soon as its close button shows), REWARD_AFTER_CLOSE watches to the end
    // with the reward notice held until after the close notice. Fills `out` with what it saw.
    // Returns the frames run; throws ScriptError when nothing came up.
    static int32_t CloseAd(Close how, int32_t maxFrames, Json::Value& out);
    // After a press that asks for a rewarded advertisement: the player waits under the overlay,
    // watches what comes up to its end and closes it. Nothing coming up is no error (no
    // advertisement was loaded). Returns the frames run.
    static int32_t WatchRequested(Json::Value& out);
    // Frames that cover the longest wait for a rewarded load, a little more.
    static int32_t WaitFrames();
};
