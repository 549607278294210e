#pragma once

class GameObject;
class Transform;

// The settings and rate-the-game popups' templates, registered at "Prefabs/SettingUI" and
// "Prefabs/rateUI". Each copy covers the canvas with a dim backdrop and starts at scale 0: the
// popup grows in on its first frame.
class PopupBuilders {
public:
    static void Register();
    static GameObject* BuildSettings(Transform* parent);
    static GameObject* BuildRate(Transform* parent);

    // Object names, for tools and tests that press the buttons as a player does.
    static constexpr const char* kSoundSwitch = "btnSound";
    static constexpr const char* kAnalyticsSwitch = "btnAnalytics";
    static constexpr const char* kClose = "btnClose";
    static constexpr const char* kSubmit = "btnSubmit";
    static constexpr const char* kStarPrefix = "btnStar";  // followed by 1 to 5
};
