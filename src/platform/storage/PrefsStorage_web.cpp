// The web prefs store: the browser's localStorage, reached through embind's val (keys and
// values travel as arguments, never as script text). localStorage keeps only text, so each
// value carries its kind in a prefix: "i:42", "f:2.5", "s:text". Writes are durable when
// setItem returns; Save() has nothing to do.
#include <emscripten/val.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/Debug.h"
#include "platform/storage/PrefsStorage.h"

namespace {

using emscripten::val;

// Other pages of the same origin share localStorage.
const std::string kKeyPrefix = "rumblox:";

class WebPrefsStore final : public IPrefsStore {
public:
    explicit WebPrefsStore(val storage) : storage_(std::move(storage)) {}

    std::optional<PrefValue> Read(const std::string& key) override {
        val item = storage_.call<val>("getItem", kKeyPrefix + key);
        if (!item.isString()) return std::nullopt;
        std::string text = item.as<std::string>();
        if (text.size() >= 2 && text[1] == ':') {
            std::string body = text.substr(2);
            char* end = nullptr;
            errno = 0;
            switch (text[0]) {
                case 's':
                    return PrefValue(std::move(body));
                case 'i': {
                    long long v = std::strtoll(body.c_str(), &end, 10);
                    if (!body.empty() && *end == '\0' && errno == 0 &&
                        v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                        return PrefValue(static_cast<int32_t>(v));
                    break;
                }
                case 'f': {
                    float v = std::strtof(body.c_str(), &end);
                    if (!body.empty() && *end == '\0') return PrefValue(v);
                    break;
                }
                default:
                    break;
            }
        }
        Debug::LogWarning("Prefs: key \"" + key +
                          "\" in localStorage holds a value of unknown form; reading it as absent");
        return std::nullopt;
    }

    void Write(const std::string& key, const PrefValue& value) override {
        std::string text;
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            text = "i:" + std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            char buf[48];
            std::snprintf(buf, sizeof buf, "f:%.9g", static_cast<double>(*f));  // round-trips a float
            text = buf;
        } else {
            text = "s:" + std::get<std::string>(value);
        }
        storage_.call<void>("setItem", kKeyPrefix + key, text);
    }

    void Delete(const std::string& key) override { storage_.call<void>("removeItem", kKeyPrefix + key); }
    void Save() override {}

private:
    val storage_;
};

}  // namespace

std::string DefaultDataFolder() {
    return {};
}

std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::string& /*folder*/) {
    val storage = val::global("localStorage");
    if (storage.isUndefined() || storage.isNull()) {
        Debug::LogError(
            "Prefs: this browser offers no localStorage; progress of this run is kept in memory only");
        return std::make_unique<MemoryPrefsStore>();
    }
    return std::make_unique<WebPrefsStore>(std::move(storage));
}
