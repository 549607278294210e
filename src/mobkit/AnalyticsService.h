// The cloud services' analytics service: an event with an ordered list of parameters, each a
// text or a double-precision number.
#pragma once
#include <string>
#include <vector>

#include "mobkit/AnalyticsEvent.h"

namespace Mobkit {

class AnalyticsService {
public:
    static void LogEvent(const std::string& name, const std::vector<EventParam>& params);
};

}  // namespace Mobkit
