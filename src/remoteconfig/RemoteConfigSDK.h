// Base of the tunables holder: lays the remote configuration over the holder's values at
// start-up and tells its subscribers once that loading has ended.
//
// The synchronised fields (remote keys of the same name, cached under "rc_" + name) are every
// text, float, int and boolean the holder lists in ListSyncedFields: C++ cannot find fields by
// name, so each class names its own once, next to their declarations.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Json.h"

class RemoteConfigService;

class RemoteConfigSDK : public Component {
public:
    using LoadedHandler = std::function<void()>;
    using LoadedToken = Event<>::Token;

    struct SyncedField {
        const char* name;
        std::variant<std::string*, float*, int32_t*, bool*> field;
    };

    // Synchronised fields (remote keys of the same name).
    bool enableRemoteSync = true;  // only the scene's value counts: it is read before the cache
    std::string IronSourceSegment;
    std::string NewUserParams;
    int32_t ForceUpdate = 0;

    // Subscribers are told once, in subscription order, when loading ends.
    static LoadedToken AddOnLoaded(LoadedHandler handler);
    static void RemoveOnLoaded(LoadedToken token);

    void Start() override { InitRemoteConfig(); }
    void OnDestroy() override;
    bool IsLoaded() const { return loaded; }
    void Reset() { loaded = false; }
    void InitRemoteConfig();
    void LoadRemoteConfig(bool servicesReady);
    void FetchDataAsync();
    void FetchComplete();
    void MergeAllKeys();
    void MergePreKeys(const Json::Value& members, const std::string& prefix);
    bool IsSkipUpdate(const std::string& key) const;
    void SaveToPrefs();
    void LoadFromPrefs();
    virtual void EndLoad(bool isNew = false);

    std::vector<SyncedField> SyncedFields();
    SyncedField* FindField(std::vector<SyncedField>& fields, const std::string& name);
    // Where each field's value came from when not from the scene: "cache" or "server".
    const std::map<std::string, std::string>& valueSources() const { return valueSources_; }
    bool lastLoadWasNew() const { return lastLoadWasNew_; }

protected:
    static inline const std::string prefix = "rc_";
    bool loaded = false;
    RemoteConfigService* serviceInstance = nullptr;

    virtual void ListSyncedFields(std::vector<SyncedField>& out);
    // A text a field refuses keeps the field as it was (the holder refuses a level design
    // text that is none); the refusal is logged by the field's owner.
    virtual bool AcceptsText(const std::string& /*field*/, const std::string& /*text*/) { return true; }

private:
    static Event<>& OnLoaded();
    // The value of one key or grouped member; false when it does not read as the field's type.
    bool Store(SyncedField& field, const std::string& text, bool grouped);
    void WriteCache();
    bool raising_ = false;
    bool lastLoadWasNew_ = false;
    uint64_t servicesToken_ = 0;
    std::map<std::string, std::string> valueSources_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // for answers that come after us
};
