// The cloud services' own start-up check, as this build has them: the remote configuration
// can work when the platform has an HTTP client and a usable address is configured. The answer
// comes on a later frame, as an asynchronous check's does.
#pragma once
#include <cstdint>
#include <functional>

class CloudServices {
public:
    enum class DependencyStatus : int32_t { Available = 0, UnavailableDisabled = 1, UnavailableMissing = 2 };
    static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
};
