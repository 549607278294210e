#pragma once

class GameObject;
class Transform;

// The house advertisements of the studio's ad network, promoting the game's own units: the
// interstitial and rewarded video screens ("Ads/Interstitial", "Ads/Rewarded"), the banner
// strip ("Ads/Banner").
class AdCreatives {
public:
    static void Register();
    static GameObject* BuildFullScreen(Transform* parent, bool rewarded);
    static GameObject* BuildBanner(Transform* parent);
};
