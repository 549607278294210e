// An ad mediation SDK the test drives by hand: it records what the adapter asks of it, says
// "ready" when the test says so, and raises a notice only when the test raises it.
#pragma once
#include <string>
#include <vector>

#include "mobkit/AdSdk.h"

namespace mobkit_test {

class ScriptedSdk : public Mobkit::IAdSdk {
public:
    std::vector<std::string> calls;  // "loadInterstitial house-i", ...
    bool interstitialReady = false;
    bool rewardedReady = false;
    std::string key;
    float bannerWidth = 0;

    void SetSdkKey(const std::string& k) override {
        key = k;
        calls.push_back("key");
    }
    void InitializeSdk() override { calls.push_back("initialize"); }
    void CreateBanner(const std::string& u, BannerSpot spot) override {
        calls.push_back("createBanner " + u + (spot == BannerSpot::BottomCenter ? " bottom" : " top"));
    }
    void SetBannerWidth(const std::string& u, float w) override {
        bannerWidth = w;
        calls.push_back("bannerWidth " + u);
    }
    void SetBannerBackgroundColor(const std::string& u, Color c) override {
        calls.push_back("bannerColour " + u + (c.a == 0 ? " clear" : " opaque"));
    }
    void ShowBanner(const std::string& u) override { calls.push_back("showBanner " + u); }
    void HideBanner(const std::string& u) override { calls.push_back("hideBanner " + u); }
    float BannerHeightPixels() const override { return 0; }
    void LoadInterstitial(const std::string& u) override { calls.push_back("loadInterstitial " + u); }
    bool IsInterstitialReady(const std::string&) override { return interstitialReady; }
    void ShowInterstitial(const std::string& u) override {
        interstitialReady = false;
        calls.push_back("showInterstitial " + u);
    }
    void LoadRewardedAd(const std::string& u) override { calls.push_back("loadRewarded " + u); }
    bool IsRewardedAdReady(const std::string&) override { return rewardedReady; }
    void ShowRewardedAd(const std::string& u) override {
        rewardedReady = false;
        calls.push_back("showRewarded " + u);
    }

    int Count(const std::string& call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }
    Mobkit::AdInfo Info(const std::string& unit) const { return {unit, "N", "P", 0.01}; }
};

}  // namespace mobkit_test
