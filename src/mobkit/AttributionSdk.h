// The attribution SDK: in-app events with a name and string parameters (or none). Delivery,
// queuing and retries are the event pipeline's; the caller neither waits nor learns anything.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace Mobkit {

class AttributionSdk {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    // An event with no parameter map.
    static void SendEvent(const std::string& name);
    static void SendEvent(const std::string& name, const Params& params);
};

}  // namespace Mobkit
