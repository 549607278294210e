#include "remoteconfig/CloudServices.h"

#include "engine/Engine.h"
#include "engine/Http.h"
#include "remoteconfig/RemoteConfigSettings.h"

void CloudServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    if (!Http::available())
        status = DependencyStatus::UnavailableMissing;
    else if (RemoteConfigSettings::Current().url.empty())
        status = DependencyStatus::UnavailableDisabled;
    // Posted twice: a task posted from a posted task runs a frame later, so the answer never
    // comes in the frame that asked, whatever the frame order.
    Engine::Post([done = std::move(done), status]() mutable {
        Engine::Post([done = std::move(done), status] { done(status); });
    });
}
