// The in-house layer's start hook: the engine calls Run once when the application starts,
// before the first scene is loaded.
#pragma once

namespace Mobkit {

class Runner {
public:
    static constexpr const char* kAdsManagerName = "[AdsManager]";
    // Creates "[AdsManager]" with the ads manager, which subscribes to the end of loading of the
    // remote configuration while nothing has loaded yet.
    static void Run();
};

}  // namespace Mobkit
