/*
 * Works out where the remote document is fetched from, with which CA file and time-out. Read
 * gathers these from application settings, environment variables and a packed resource, passes the
 * address through UsableAddress, and Current keeps the result until the world is reset. An address
 * that is missing or refused leaves url empty, which the start-up check and the fetch take as
 * remote configuration being off.
 */
#include "remoteconfig/RemoteConfigSettings.h"

#include <cctype>
#include <cstdlib>
#include <optional>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Resources.h"

namespace {
constexpr size_t kMaxUrl = 2048;

// The optional tells "not read yet" from "read, but no address", so a refused address is neither
// read nor logged again on each call.
std::optional<RemoteConfigSettings>& Cached() {
    static std::optional<RemoteConfigSettings> settings;
    static bool hooked = (Engine::AddResetHook([] { Cached().reset(); }), true);
    (void)hooked;
    return settings;
}

// Schemes and host names ignore case. The cast matters because tolower is undefined for negative
// char values.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Expects the host in lower case, without a port and with its IPv6 brackets kept.
bool IsLoopback(const std::string& host) {
    if (host == "localhost" || host == "[::1]") return true;
    // 127.0.0.0/8 in dotted form only.
    if (host.rfind("127.", 0) != 0) return false;
    int dots = 0;
    for (char c : host) {
        if (c == '.')
            ++dots;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    // The short form "127.1" has one dot and is refused.
    return dots == 3;
}

std::string Environment(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}
}  // namespace

bool RemoteConfigSettings::UsableAddress(const std::string& url, bool web, std::string& reason) {
    if (url.size() > kMaxUrl) {
        reason = "longer than " + std::to_string(kMaxUrl) + " characters";
        return false;
    }
    // The cast keeps bytes from 0x80 up from counting as negative, and so as control characters.
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) {
            reason = "holds a space or a control character";
            return false;
        }
    // "//host/x" names another server, so it fails the second-character test and is refused below
    // for having no scheme.
    if (web && url.size() > 1 && url[0] == '/' && url[1] != '/') return true;  // the page's own server
    const size_t sep = url.find("://");
    if (sep == std::string::npos) {
        reason = "not an absolute address";
        return false;
    }
    const std::string scheme = Lower(url.substr(0, sep));
    const size_t hostStart = sep + 3;
    const size_t hostEnd = url.find_first_of("/?#", hostStart);
    const std::string authority =
        url.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    // The cut at the colon below would take "localhost" as the host of "localhost:x@other", though
    // the request would go to "other".
    if (authority.find('@') != std::string::npos) {
        reason = "holds credentials";
        return false;
    }
    std::string host = authority;
    // An IPv6 host has colons of its own, so it is cut at the bracket: "[::1]:8080" gives "[::1]".
    // With no closing bracket, npos + 1 is 0 and the host comes out empty.
    if (!host.empty() && host[0] == '[') {
        host = host.substr(0, host.find(']') + 1);
    } else if (size_t colon = host.find(':'); colon != std::string::npos) {
        host = host.substr(0, colon);
    }
    host = Lower(host);
    if (host.empty()) {
        reason = "has no host";
        return false;
    }
    if (scheme == "https") return true;
    if (scheme == "http" && IsLoopback(host)) return true;
    reason = scheme == "http" ? "plain http to a host that is not this machine (only https is used)"
                              : "scheme " + scheme + " (only https is used)";
    return false;
}

RemoteConfigSettings RemoteConfigSettings::Read() {
    RemoteConfigSettings s;
    const bool web = Application::platform == "WebGL";
    std::string error;
    std::optional<Json::Value> packed;
    if (std::optional<std::string> text = Resources::LoadText(kPath)) {
        packed = Json::Parse(*text, error);
        if (!packed || !packed->is_object()) {
            Debug::LogWarning(std::string("RemoteConfig: ") + kPath + " is not a settings object; ignored");
            // From here on, a packed value that is present is an object, which the lookups below
            // rely on.
            packed.reset();
        }
    }
    auto packedText = [&](const char* name) {
        if (!packed) return std::string();
        auto it = packed->find(name);
        return it != packed->end() && it->is_string() ? it->get<std::string>() : std::string();
    };

    // The first source present decides, and a refused address does not fall back to the next. A
    // setting wins even when empty, while an empty environment variable counts as unset.
    std::string url;
    if (web) {
        url = packedText("webUrl");
        s.source = std::string(kPath) + " webUrl";
    } else if (Application::HasSetting(kUrlSetting)) {
        url = Application::GetSetting(kUrlSetting);
        s.source = std::string("--") + kUrlSetting;
    } else if (!Environment(kUrlVariable).empty()) {
        url = Environment(kUrlVariable);
        s.source = kUrlVariable;
    } else {
        url = packedText("url");
        s.source = std::string(kPath) + " url";
    }

    if (!web && Application::HasSetting(kCaSetting))
        s.caFile = Application::GetSetting(kCaSetting);
    else if (!web && !Environment(kCaVariable).empty())
        s.caFile = Environment(kCaVariable);
    else
        s.caFile = packedText("caFile");

    std::optional<double> timeout;
    if (!web && Application::HasSetting(kTimeoutSetting)) {
        const std::string text = Application::GetSetting(kTimeoutSetting);
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // The whole text has to be a number: "4s" leaves the default, and the packed time-out is
        // not tried in its place.
        if (end != text.c_str() && *end == '\0') timeout = v;
    } else if (packed) {
        auto it = packed->find("timeoutSeconds");
        if (it != packed->end() && it->is_number()) timeout = it->get<double>();
    }
    if (timeout) {
        // NaN fails both comparisons and so ends in the warning.
        if (*timeout >= 0.05 && *timeout <= 120)
            s.timeoutSeconds = *timeout;
        else
            Debug::LogWarning("RemoteConfig: fetch time-out setting outside 0.05..120 s; using 4 s");
    }

    if (url.empty()) {
        s.source.clear();
        return s;
    }
    std::string reason;
    if (!UsableAddress(url, web, reason)) {
        Debug::LogWarning("RemoteConfig: address from " + s.source + " refused (" + reason +
                          "); starting with the cached values");
        s.source.clear();
        return s;
    }
    s.url = url;
    return s;
}

// The reference points into the cache and ends with a world reset, so use it at once and do not
// store it.
const RemoteConfigSettings& RemoteConfigSettings::Current() {
    if (!Cached()) Cached() = Read();
    return *Cached();
}
