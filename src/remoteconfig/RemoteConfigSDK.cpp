/*
 * Lays the remote configuration over a holder's values in layers: the scene's, then the cached
 * ones, then the server's. InitRemoteConfig reads the cache and waits for the start-up check,
 * LoadRemoteConfig starts the fetch, and FetchComplete merges, writes the cache and ends the load.
 * Merging and caching both walk the list from SyncedFields, whose entries point straight at the
 * members. When the services are not ready or the fetch fails, EndLoad still runs and the holder
 * keeps the values it has.
 */
#include "remoteconfig/RemoteConfigSDK.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <utility>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "remoteconfig/RemoteConfigService.h"
#include "remoteconfig/RemoteConfigSettings.h"
#include "remoteconfig/ServicesBootstrap.h"

namespace {
// Turns a grouped key into the prefix of its members: "Ad_Settings" gives "Ad_". The search
// resumes where the word was cut out, so later occurrences go too.
std::string WithoutSettings(std::string key) {
    static const std::string word = "Settings";
    for (size_t at = key.find(word); at != std::string::npos; at = key.find(word, at)) key.erase(at, word.size());
    return key;
}

// A grouped member's text form: a string's text without quotes, anything else its JSON text.
std::string TextForm(const Json::Value& v) {
    // The string "12" and the number 12 both come out as 12, so Store reads them alike.
    return v.is_string() ? v.get<std::string>() : Json::Dump(v);
}
}  // namespace

// Static, so one event serves all holders; a subscription outlives the holder that was there when
// it was made.
Event<>& RemoteConfigSDK::OnLoaded() {
    static Event<> event;
    // Subscribers belong to the world: a reset world has none left.
    static bool hooked = (Engine::AddResetHook([] { OnLoaded().Clear(); }), true);
    (void)hooked;
    return event;
}

// Nothing here replays a load that has already ended: a late subscriber has to ask IsLoaded()
// itself.
RemoteConfigSDK::LoadedToken RemoteConfigSDK::AddOnLoaded(LoadedHandler handler) {
    return OnLoaded().Add(std::move(handler));
}

void RemoteConfigSDK::RemoveOnLoaded(LoadedToken token) {
    OnLoaded().Remove(token);
}

// The service lives as long as the process and may answer after this component is gone. Its
// callbacks share the flag, so they can still read it and stop before they touch the holder.
void RemoteConfigSDK::OnDestroy() {
    *alive_ = false;
    if (ServicesBootstrap::instance && servicesToken_) ServicesBootstrap::instance->RemoveOnInitialized(servicesToken_);
    servicesToken_ = 0;
}

// An override has to list these four as well, by calling this one, or they drop out of both the
// merge and the cache.
void RemoteConfigSDK::ListSyncedFields(std::vector<SyncedField>& out) {
    out.push_back({"enableRemoteSync", &enableRemoteSync});
    out.push_back({"IronSourceSegment", &IronSourceSegment});
    out.push_back({"NewUserParams", &NewUserParams});
    out.push_back({"ForceUpdate", &ForceUpdate});
}

std::vector<RemoteConfigSDK::SyncedField> RemoteConfigSDK::SyncedFields() {
    std::vector<SyncedField> fields;
    ListSyncedFields(fields);
    return fields;
}

// The result points into the caller's vector and is good only while that vector lives unchanged.
RemoteConfigSDK::SyncedField* RemoteConfigSDK::FindField(std::vector<SyncedField>& fields, const std::string& name) {
    for (SyncedField& f : fields)
        if (name == f.name) return &f;
    return nullptr;
}

void RemoteConfigSDK::InitRemoteConfig() {
    loaded = false;
    // Tested before LoadFromPrefs, because the cache holds this field too and could overwrite it.
    // With sync off the cache is not read at all.
    if (!enableRemoteSync) {
        Invoke([this] { EndLoad(false); }, 0.1f);
        return;
    }
    LoadFromPrefs();
    if (!ServicesBootstrap::instance) {
        // No start-up check in this world (a tool or test that builds the holder alone): the
        // same as services that are not ready.
        EndLoad(false);
        return;
    }
    servicesToken_ = ServicesBootstrap::instance->AddOnInitialized([this](bool ready) { LoadRemoteConfig(ready); });
}

void RemoteConfigSDK::LoadRemoteConfig(bool servicesReady) {
    // Set before the branch, since FetchDataAsync and FetchComplete use the pointer without a
    // check.
    serviceInstance = &RemoteConfigService::DefaultInstance();
    if (servicesReady)
        FetchDataAsync();
    else
        EndLoad(false);
}

void RemoteConfigSDK::FetchDataAsync() {
    RemoteConfigService* service = serviceInstance;
    RemoteConfigService::Settings settings = service->ConfigSettings();
    settings.minimumFetchIntervalMs = 0;  // every launch asks the server
    auto alive = alive_;
    service->SetConfigSettingsAsync(settings, [this, service, alive] {
        if (!*alive) return;
        service->FetchAsync([this, service, alive] {
            if (!*alive) return;
            // Activation runs after a failed fetch too, and its flag is ignored: FetchComplete
            // goes by the fetch status.
            service->ActivateAsync([this, alive](bool) {
                if (*alive) FetchComplete();
            });
        });
    });
}

void RemoteConfigSDK::FetchComplete() {
    // An answer that comes after loading has ended is dropped whole, so values do not change under
    // a running game and the cache stays as it was.
    if (loaded) return;
    const RemoteConfigService::FetchInfo& info = serviceInstance->Info();
    const bool success = info.status == RemoteConfigService::LastFetchStatus::Success;
    if (success) {
        MergeAllKeys();
        SaveToPrefs();
        Debug::Log("RemoteConfig: " + std::to_string(serviceInstance->Keys().size()) + " keys from the server (" +
                   info.detail + ")");
    } else {
        Debug::LogWarning("RemoteConfig: fetch failed (" + info.detail + "); starting with the cached values");
    }
    // Set before EndLoad, so that subscribers can already ask lastLoadWasNew() while they are
    // being told.
    lastLoadWasNew_ = success;
    EndLoad(success);
}

// NewUserParams is searched as plain text, not split into names: if it holds "StartCoin", the key
// "Coin" is skipped as well. An empty text skips nothing.
bool RemoteConfigSDK::IsSkipUpdate(const std::string& key) const {
    return !NewUserParams.empty() && NewUserParams.find(key) != std::string::npos;
}

bool RemoteConfigSDK::Store(SyncedField& f, const std::string& text, bool grouped) {
    using Service = RemoteConfigService;
    if (auto* s = std::get_if<std::string*>(&f.field)) {
        if (!AcceptsText(f.name, text)) return false;
        **s = text;
        return true;
    }
    if (auto* p = std::get_if<float*>(&f.field)) {
        // Both key forms read the invariant format: a grouped member read by the device's
        // language would turn "1.5" into another number, or none, on a decimal-comma phone.
        std::optional<double> v = Service::ReadDouble(text);
        if (!v) return false;
        // A finite double can still be too large for a float: "1e39" is refused here and the field
        // keeps its value.
        const auto narrowed = static_cast<float>(*v);
        if (!std::isfinite(narrowed)) return false;
        **p = narrowed;
        return true;
    }
    // Integers and booleans share this reading, which takes digits with an optional sign: "2.5"
    // leaves the field alone. A boolean is true for 1 and false for other whole numbers.
    std::optional<int64_t> v = Service::ReadInt64(text);
    if (!v) return false;
    // A grouped member is a 32-bit integer; a direct key is read as 64 bits and keeps its low 32.
    if (grouped && (*v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()))
        return false;
    // A direct 4294967297 is 2^32 + 1 and is stored as 1; the unsigned steps drop the high bits in
    // a defined way. The same number in a group was refused above.
    if (auto* i = std::get_if<int32_t*>(&f.field)) {
        **i = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(*v)));
        return true;
    }
    *std::get<bool*>(f.field) = *v == 1;
    return true;
}

void RemoteConfigSDK::MergeAllKeys() {
    const RemoteConfigService& service = *serviceInstance;
    const std::vector<std::string> keys = service.Keys();
    // Read ahead of the rest so that this fetch's skip list covers every key, wherever the server
    // placed it. Without the key, the cached or scene text still applies.
    for (const std::string& key : keys)
        if (key == "NewUserParams") NewUserParams = service.GetValue(key).text;
    std::vector<SyncedField> fields = SyncedFields();
    for (const std::string& key : keys) {
        if (IsSkipUpdate(key)) continue;
        const std::string text = service.GetValue(key).text;
        // Keys are taken in the server's order, so when a direct key and a group member name the
        // same field, the later accepted one wins.
        if (key.find("Settings") != std::string::npos) {
            std::string error;
            std::optional<Json::Value> members = Json::Parse(text, error);
            if (!members || !members->is_object()) {
                Debug::LogWarning("RemoteConfig: grouped key " + key + " is not a JSON object; skipped");
                continue;
            }
            MergePreKeys(*members, WithoutSettings(key));
            continue;
        }
        SyncedField* field = FindField(fields, key);
        if (field && Store(*field, text, false)) valueSources_[field->name] = "server";
    }
}

// Member "WaitDuzTime" under prefix "Ad_" sets the field "Ad_WaitDuzTime". The skip list is asked
// again with that full name, so one member can be held back while its group is merged.
void RemoteConfigSDK::MergePreKeys(const Json::Value& members, const std::string& keyPrefix) {
    std::vector<SyncedField> fields = SyncedFields();
    for (auto it = members.begin(); it != members.end(); ++it) {
        const std::string name = keyPrefix + it.key();
        if (IsSkipUpdate(name)) continue;
        SyncedField* field = FindField(fields, name);
        if (field && Store(*field, TextForm(it.value()), true)) valueSources_[field->name] = "server";
    }
}

void RemoteConfigSDK::SaveToPrefs() {
    // One change: a crash or kill leaves the old cache or the new one, never a mix.
    PlayerPrefs::Commit([this] { WriteCache(); });
    PlayerPrefs::Save();
}

// Writes the whole list, not just what the server sent, so a scene value saved here comes back as
// the cached one on the next start.
void RemoteConfigSDK::WriteCache() {
    for (SyncedField& f : SyncedFields()) {
        const std::string key = prefix + f.name;
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                // The last branch stands for bool, kept as 1 or 0. A new type in SyncedField needs
                // its own branch both here and in LoadFromPrefs.
                if constexpr (std::is_same_v<T, std::string>)
                    PlayerPrefs::SetString(key, *p);
                else if constexpr (std::is_same_v<T, float>)
                    PlayerPrefs::SetFloat(key, *p);
                else if constexpr (std::is_same_v<T, int32_t>)
                    PlayerPrefs::SetInt(key, *p);
                else
                    PlayerPrefs::SetInt(key, *p ? 1 : 0);
            },
            f.field);
    }
}

void RemoteConfigSDK::LoadFromPrefs() {
    for (SyncedField& f : SyncedFields()) {
        const std::string key = prefix + f.name;
        if (!PlayerPrefs::HasKey(key)) continue;
        // Stays false when the visitor returns early, so a refused value is not recorded as coming
        // from the cache.
        bool changed = false;
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                T value;
                if constexpr (std::is_same_v<T, std::string>)
                    value = PlayerPrefs::GetString(key, *p);
                else if constexpr (std::is_same_v<T, float>)
                    value = PlayerPrefs::GetFloat(key, *p);
                else if constexpr (std::is_same_v<T, int32_t>)
                    value = PlayerPrefs::GetInt(key, *p);
                else
                    value = PlayerPrefs::GetInt(key, *p ? 1 : 0) == 1;
                if constexpr (std::is_same_v<T, float>) {
                    // No fetch ever stores these; a damaged store must not reach the economy.
                    if (!std::isfinite(value)) {
                        Debug::LogError("RemoteConfig: cached " + key + " is not a finite number; ignored");
                        return;
                    }
                }
                if constexpr (std::is_same_v<T, std::string>) {
                    if (!AcceptsText(f.name, value)) return;
                }
                changed = !(value == *p);
                *p = value;
            },
            f.field);
        if (changed) valueSources_[f.name] = "cache";
    }
}

void RemoteConfigSDK::EndLoad(bool /*isNew*/) {
    // A subscriber that ends loading again from inside the notification must not raise it twice.
    if (!loaded && !raising_) {
        raising_ = true;
        OnLoaded().Raise();
        raising_ = false;
    }
    // Set after Raise, so a subscriber still sees IsLoaded() false while it is told, unless one of
    // them ends loading itself. Later calls raise nothing until loaded is cleared.
    loaded = true;
}
