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
    // The answer comes at the start of the next frame, never in the frame that asked, and early
    // enough in it that the loading screen's poll of that frame sees the loading it ends.
    Engine::PostToNextFrameStart([done = std::move(done), status] { done(status); });
}
