/*
 * Empties every handler field, after which AdsServices::Raise skips each event until a handler is
 * assigned again.
 */
#include "mobkit/AdsServices.h"

namespace Mobkit {

void AdsServices::Clear() {
    OnInterstitialAdOpenEvent = nullptr;
    OnInterstitialAdCloseEvent = nullptr;
    OnInterstitialAdReadyEvent = nullptr;
    OnRewardedAdOpenEvent = nullptr;
    OnRewardedAdCloseEvent = nullptr;
    OnRewardedAdReadyEvent = nullptr;
    OnRewardedAdLoadFailedEvent = nullptr;
    OnRewardedAdRewardedEvent = nullptr;
}

}  // namespace Mobkit
