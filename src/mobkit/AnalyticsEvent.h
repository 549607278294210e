// One analytics event as the game's pipeline carries it: which SDK it was handed to, its name
// and its parameters in the order given (attribution events may have no map at all).
#pragma once
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/Json.h"

namespace Mobkit {

struct EventParam {
    std::string name;
    std::variant<std::string, double> value;
};

struct AnalyticsEvent {
    static inline const std::string kAttribution = "attribution";
    static inline const std::string kAnalytics = "analytics";

    std::string sdk;
    std::string name;
    bool hasParams = false;
    std::vector<EventParam> params;

    // {"sdk":..,"name":..,"params":{..}}; no "params" member for an event sent without a map.
    Json::Value ToJson() const;
};

}  // namespace Mobkit
