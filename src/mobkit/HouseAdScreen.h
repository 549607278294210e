// A full-screen house advertisement as the network shows it. Interstitial: the close button
// appears after a few seconds. Rewarded video: a countdown to the reward, which is granted at
// its end; closing before it forfeits the reward. Time here is real time: the game under the
// advertisement is paused.
#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"

class Canvas;
class RectTransform;

namespace Mobkit {

class HouseAdScreen : public Component {
public:
    // Template data; any may be missing.
    GameObject* btnClose = nullptr;
    Text* textCountdown = nullptr;
    Image* progressFill = nullptr;       // fills as the video plays
    GameObject* rewardEarned = nullptr;  // shown once the reward is granted
    GameObject* closeWarning = nullptr;  // "no reward" hint while the video still plays

    // Set by the network when it shows the screen.
    bool rewarded = false;
    float closeAfter = 5;     // interstitial: seconds until the close button
    float videoSeconds = 15;  // rewarded: seconds until the reward
    float elapsed = 0;
    bool rewardGranted = false;

    void Start() override { Refresh(); }
    void Update() override;
    void OnClickClose();

    // "Reward in 12" / "Close in 3": whole seconds left, rounded up.
    static std::string CountdownText(bool rewardedVideo, float secondsLeft);

private:
    void Refresh();
};

// The banner strip: keeps its rectangle at the size the SDK was given, in density-independent
// units, whatever the canvas scale.
class HouseBanner : public Component {
public:
    float widthDp = 320;
    float heightDp = 50;
    void LateUpdate() override;

private:
    // Looked up once per parent: the strip runs every frame and its canvas does not change
    // while it stays under the same parent.
    const Transform* parentSeen_ = nullptr;
    RectTransform* rect_ = nullptr;
    Canvas* canvas_ = nullptr;
};

}  // namespace Mobkit
