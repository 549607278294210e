#include "remoteconfig/RemoteConfigService.h"

#include <cctype>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Json.h"
#include "remoteconfig/RemoteConfigSettings.h"

namespace {
// Continues on the main thread in a later frame, as the service's asynchronous results do.
void Later(std::function<void()> fn) {
    Engine::Post(std::move(fn));
}

std::string Trimmed(const std::string& text) {
    size_t b = 0, e = text.size();
    while (b < e && std::isspace(static_cast<unsigned char>(text[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(text[e - 1]))) --e;
    return text.substr(b, e - b);
}
}  // namespace

RemoteConfigService& RemoteConfigService::DefaultInstance() {
    static RemoteConfigService service;
    static bool hooked = (Engine::AddResetHook([] { service.Reset(); }), true);
    (void)hooked;
    return service;
}

void RemoteConfigService::Reset() {
    settings_ = {};
    info_ = {};
    fetched_.reset();
    active_.clear();
    ++generation_;
}

std::optional<double> RemoteConfigService::ReadDouble(const std::string& raw) {
    const std::string text = Trimmed(raw);
    // Plain decimal only: no hexadecimal, "inf" or "nan" forms, whichever library reads it.
    if (text.empty() || text.find_first_not_of("0123456789+-.eE") != std::string::npos) return std::nullopt;
    // The C locale whatever the process's is: "1.5" is one and a half on every device. (Not a
    // string stream: streams pull the whole locale library into the web build.)
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    char* end = nullptr;
    errno = 0;
    const double v = strtod_l(text.c_str(), &end, c);
    // Out of range either way (overflow, or underflow to zero or a denormal) is refused.
    if (end != text.c_str() + text.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<int64_t> RemoteConfigService::ReadInt64(const std::string& raw) {
    const std::string text = Trimmed(raw);
    if (text.empty()) return std::nullopt;
    size_t i = 0;
    bool negative = false;
    if (text[0] == '+' || text[0] == '-') {
        negative = text[0] == '-';
        i = 1;
    }
    if (i == text.size()) return std::nullopt;
    uint64_t magnitude = 0;
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - '0');
        if (magnitude > (limit - digit) / 10) return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (negative) return magnitude == (uint64_t{1} << 63) ? INT64_MIN : -static_cast<int64_t>(magnitude);
    return static_cast<int64_t>(magnitude);
}

std::optional<RemoteConfigService::Entries> RemoteConfigService::ParseDocument(const std::string& text,
                                                                               std::string& reason) {
    if (text.size() > kMaxDocumentBytes) {
        reason = "larger than 1 MiB";
        return std::nullopt;
    }
    std::string error;
    std::optional<Json::Value> doc = Json::Parse(text, error);
    if (!doc) {
        reason = "not JSON (" + error + ")";
        return std::nullopt;
    }
    if (!doc->is_object()) {
        reason = "not a JSON object";
        return std::nullopt;
    }
    auto entries = doc->find("entries");
    if (entries == doc->end() || !entries->is_object()) {
        reason = "no \"entries\" object";
        return std::nullopt;
    }
    Entries out;
    for (auto it = entries->begin(); it != entries->end(); ++it) {
        const Json::Value& v = it.value();
        if (v.is_null()) continue;
        out.emplace_back(it.key(), v.is_string() ? v.get<std::string>() : Json::Dump(v));
    }
    return out;
}

// The settings and the fetched document live in this process: writing the one and activating
// the other are done at once, and the chain goes on in the same frame. At the start every frame
// is the loading screen drawn again, at full size on a phone, so a frame per step would cost the
// player two of them for nothing.
void RemoteConfigService::SetConfigSettingsAsync(Settings settings, std::function<void()> done) {
    settings_ = settings;
    done();
}

void RemoteConfigService::FetchAsync(std::function<void()> done) {
    const RemoteConfigSettings& where = RemoteConfigSettings::Current();
    info_ = {LastFetchStatus::Pending, FetchFailureReason::Invalid, "pending"};
    if (where.url.empty()) {
        info_ = {LastFetchStatus::Failure, FetchFailureReason::Error, "no usable address configured"};
        Later(std::move(done));
        return;
    }
    HttpRequest request;
    request.url = where.url;
    request.timeoutSeconds =
        settings_.fetchTimeoutSeconds > 0 ? settings_.fetchTimeoutSeconds : where.timeoutSeconds;
    request.maxResponseBytes = kMaxDocumentBytes;
    request.extraCaFile = where.caFile;
    request.headers = {{"Accept", "application/json"}};
    const uint64_t generation = generation_;
    Http::Send(std::move(request), [this, generation, done = std::move(done)](const HttpResponse& r) {
        if (generation != generation_) return;
        std::string reason;
        if (!r.ok()) {
            info_ = {LastFetchStatus::Failure, FetchFailureReason::Error, r.Describe()};
        } else if (std::optional<Entries> entries = ParseDocument(r.body, reason)) {
            fetched_ = std::move(*entries);
            info_ = {LastFetchStatus::Success, FetchFailureReason::Invalid,
                     "HTTP " + std::to_string(r.status)};
        } else {
            info_ = {LastFetchStatus::Failure, FetchFailureReason::Error, "the document is " + reason};
        }
        done();
    });
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    const bool activated = fetched_.has_value();
    if (fetched_) {
        active_ = std::move(*fetched_);
        fetched_.reset();
    }
    done(activated);
}

std::vector<std::string> RemoteConfigService::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(active_.size());
    for (const auto& [k, v] : active_) keys.push_back(k);
    return keys;
}

RemoteConfigService::ConfigValue RemoteConfigService::GetValue(const std::string& key) const {
    for (const auto& [k, v] : active_)
        if (k == key) return {v};
    return {};
}
