#pragma once

class GameObject;
class Transform;

// The house advertisements of the studio's ad network, promoting the game's own units: the
// interstitial and rewarded video screens ("Ads/Interstitial", "Ads/Rewarded"), the banner
// strip ("Ads/Banner"), and the developers' ad test screen ("Prefabs/AdTesting").
class AdCreatives {
public:
    static void Register();
    static GameObject* BuildFullScreen(Transform* parent, bool rewarded);
    static GameObject* BuildBanner(Transform* parent);
    static GameObject* BuildAdTesting(Transform* parent);
    static constexpr const char* kAdTestingTemplate = "Prefabs/AdTesting";
};
