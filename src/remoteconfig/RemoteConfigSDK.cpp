#include "remoteconfig/RemoteConfigSDK.h"

#include <utility>

#include "engine/Engine.h"
#include "remoteconfig/ServicesBootstrap.h"

Event<>& RemoteConfigSDK::OnLoaded() {
    static Event<> event;
    // Subscribers belong to the world: a reset world has none left.
    static bool hooked = (Engine::AddResetHook([] { OnLoaded().Clear(); }), true);
    (void)hooked;
    return event;
}

RemoteConfigSDK::LoadedToken RemoteConfigSDK::AddOnLoaded(LoadedHandler handler) {
    return OnLoaded().Add(std::move(handler));
}

void RemoteConfigSDK::RemoveOnLoaded(LoadedToken token) {
    OnLoaded().Remove(token);
}

void RemoteConfigSDK::InitRemoteConfig() {
    loaded = false;
    if (!enableRemoteSync) {
        Invoke([this] { EndLoad(false); }, 0.1f);
        return;
    }
    if (!ServicesBootstrap::instance) {
        // No start-up check in this world (a tool or test that builds the holder alone): the
        // same as services that are not ready.
        EndLoad(false);
        return;
    }
    servicesToken_ = ServicesBootstrap::instance->AddOnInitialized([this](bool ready) { LoadRemoteConfig(ready); });
}

void RemoteConfigSDK::LoadRemoteConfig(bool servicesReady) {
    if (ServicesBootstrap::instance && servicesToken_) ServicesBootstrap::instance->RemoveOnInitialized(servicesToken_);
    servicesToken_ = 0;
    (void)servicesReady;
    EndLoad(false);
}

void RemoteConfigSDK::EndLoad(bool /*isNew*/) {
    // A subscriber that ends loading again from inside the notification must not raise it twice.
    if (!loaded && !raising_) {
        raising_ = true;
        OnLoaded().Raise();
        raising_ = false;
    }
    loaded = true;
}
