// Where the remote configuration comes from: a deployment setting, read once per launch.
//
// Natively, in this order: the launch setting --config-url, the environment variable
// RUMBLOX_CONFIG_URL, the member "url" of the packed file assets/Settings/remote_config.json.
// On the web only the packed file counts (member "webUrl"): the page's address is anybody's to
// write, and a configuration server is not. Only https:// addresses are used, and http:// for a
// loopback host (a developer's own server); on the web a path beginning with "/" is the page's
// own server. An extra CA file (trusted besides the system's) comes from --config-ca,
// RUMBLOX_CONFIG_CA or "caFile"; the fetch time-out from --config-timeout or "timeoutSeconds"
// (4 s when unset).
#pragma once
#include <string>

struct RemoteConfigSettings {
    static constexpr const char* kPath = "Settings/remote_config";
    static constexpr const char* kUrlSetting = "config-url";
    static constexpr const char* kUrlVariable = "RUMBLOX_CONFIG_URL";
    static constexpr const char* kCaSetting = "config-ca";
    static constexpr const char* kCaVariable = "RUMBLOX_CONFIG_CA";
    static constexpr const char* kTimeoutSetting = "config-timeout";
    static constexpr double kDefaultTimeoutSeconds = 4;

    std::string url;     // usable address, or empty: no remote configuration this launch
    std::string source;  // where the address came from ("--config-url", ...)
    std::string caFile;
    double timeoutSeconds = kDefaultTimeoutSeconds;

    // Read from the settings; a refused address is logged once, here.
    static RemoteConfigSettings Read();
    // Read once and kept for the launch (Engine::Reset forgets it, so tests can change it).
    static const RemoteConfigSettings& Current();
    // https, or http to a loopback host; no credentials, no spaces or control characters.
    static bool UsableAddress(const std::string& url, bool web, std::string& reason);
};
