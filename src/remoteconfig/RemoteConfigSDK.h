// Base of the tunables holder: lays the remote configuration over the holder's values at
// start-up and tells its subscribers once that loading has ended.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Event.h"

class RemoteConfigSDK : public Component {
public:
    using LoadedHandler = std::function<void()>;
    using LoadedToken = Event<>::Token;

    // Synchronised fields (remote keys of the same name).
    bool enableRemoteSync = true;  // only the scene's value counts: it is read before the cache
    std::string IronSourceSegment;
    std::string NewUserParams;
    int32_t ForceUpdate = 0;

    // Subscribers are told once, in subscription order, when loading ends.
    static LoadedToken AddOnLoaded(LoadedHandler handler);
    static void RemoveOnLoaded(LoadedToken token);

    void Start() override { InitRemoteConfig(); }
    bool IsLoaded() const { return loaded; }
    void Reset() { loaded = false; }
    void InitRemoteConfig();
    void LoadRemoteConfig(bool servicesReady);
    virtual void EndLoad(bool isNew = false);

protected:
    static inline const std::string prefix = "rc_";
    bool loaded = false;

private:
    static Event<>& OnLoaded();
    bool raising_ = false;
    uint64_t servicesToken_ = 0;
};
