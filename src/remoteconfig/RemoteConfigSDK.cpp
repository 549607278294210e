#include "remoteconfig/RemoteConfigSDK.h"

#include <utility>

#include "engine/Engine.h"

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
    // No cloud services are part of this build yet, so a synchronised start ends at once, as
    // it does when the services report that they are not ready.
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
