// Each funnel step becomes exactly one in-app event of the attribution SDK.
#pragma once
#include "mobkit/ILogAnalytic.h"

namespace Mobkit {

// Stateless sender behind ILogAnalytic, with one override per funnel step; what sets the steps
// apart is the event name and whether parameters go with it.
class AttributionLogAnalytic : public ILogAnalytic {
public:
    void SendInterstitialAdCallEvent() override;
    void SendInterstitialAdApiCalledEvent() override;
    void SendInterstitialAdDisplayedEvent() override;
    void SendRewardedAdCallEvent() override;
    void SendRewardedAdApiCalledEvent() override;
    void SendRewardedAdDisplayedEvent() override;
    void SendRewardedAdCompleteEvent() override;
    // Puts the placement into the event's name, so each new placement creates a new name;
    // SendAdShowCustomEvent carries it as a parameter only.
    void SendAdShowMinorCustomEvent(const std::string& adType, const std::string& where) override;
    void SendAdShowCustomEvent(const std::string& adType, int32_t level, LevelDifficulty difficulty,
                               const std::string& where) override;
    void SendAdOpenCustomEvent(const std::string& adType) override;
    void SendAdCompleteCustomEvent(const std::string& adType) override;
};

}  // namespace Mobkit
