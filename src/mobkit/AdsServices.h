// The game events of the advertising layer: one handler each, assigned (not added) by the ads
// manager, raised by the adapter.
#pragma once
#include <functional>

namespace Mobkit {

class AdsServices {
public:
    static inline std::function<void()> OnInterstitialAdOpenEvent;
    static inline std::function<void()> OnInterstitialAdCloseEvent;
    static inline std::function<void()> OnInterstitialAdReadyEvent;
    static inline std::function<void()> OnRewardedAdOpenEvent;
    static inline std::function<void()> OnRewardedAdCloseEvent;
    static inline std::function<void()> OnRewardedAdReadyEvent;
    static inline std::function<void()> OnRewardedAdLoadFailedEvent;
    static inline std::function<void()> OnRewardedAdRewardedEvent;

    // Raises one event; an empty field is skipped.
    static void Raise(const std::function<void()>& event) {
        if (event) event();
    }
    static void Clear();
};

}  // namespace Mobkit
