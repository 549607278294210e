// The remote configuration service the game talks to: a JSON document a studio publishes at an
// address (the deployment setting of RemoteConfigSettings), fetched over HTTPS.
//
//   {"entries": {"StartCoin": "777", "atkPrice": 2.5, "Ad_Settings": "{\"WaitDuzTime\":12}"}}
//
// `entries` keeps the server's order. A string value is the value's text; a number or boolean
// is taken by its JSON text; an object or array by its compact JSON text; null entries are left
// out. Anything else (not JSON, no `entries` object, over 1 MiB, an HTTP error) is a failed
// fetch. Fetch and activate are asynchronous and continue on the main thread in a later frame.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class RemoteConfigService {
public:
    static constexpr size_t kMaxDocumentBytes = 1 << 20;

    enum class LastFetchStatus : int32_t { Success = 0, Failure = 1, Pending = 2 };
    enum class FetchFailureReason : int32_t { Invalid = 0, Throttled = 1, Error = 2 };
    struct FetchInfo {
        LastFetchStatus status = LastFetchStatus::Failure;
        FetchFailureReason reason = FetchFailureReason::Invalid;
        std::string detail;  // for the log: "HTTP 500", "not JSON", ...
    };
    struct Settings {
        uint64_t minimumFetchIntervalMs = 12 * 3600 * 1000;
        double fetchTimeoutSeconds = 0;  // 0: the deployment setting (4 s unless set)
    };
    // One key's value, as text (ReadDouble and ReadInt64 read it in the invariant format).
    struct ConfigValue {
        std::string text;
    };
    using Entries = std::vector<std::pair<std::string, std::string>>;

    static RemoteConfigService& DefaultInstance();

    const Settings& ConfigSettings() const { return settings_; }
    void SetConfigSettingsAsync(Settings settings, std::function<void()> done);
    void FetchAsync(std::function<void()> done);
    void ActivateAsync(std::function<void(bool activated)> done);
    const FetchInfo& Info() const { return info_; }
    std::vector<std::string> Keys() const;  // of the active configuration, in the server's order
    ConfigValue GetValue(const std::string& key) const;

    // The document's entries, or nothing with the reason.
    static std::optional<Entries> ParseDocument(const std::string& text, std::string& reason);
    // The invariant readings, shared with the merge of grouped keys.
    static std::optional<double> ReadDouble(const std::string& text);
    static std::optional<int64_t> ReadInt64(const std::string& text);

    // Forgets everything (a new world in the tests).
    void Reset();

private:
    Settings settings_;
    FetchInfo info_;
    std::optional<Entries> fetched_;
    Entries active_;
    uint64_t generation_ = 0;  // completions of a request made before Reset are dropped
};
