// The web prefs store: the browser's localStorage, reached through embind's val (keys and
// values travel as arguments, never as script text). Writes are durable when setItem returns.
#include <emscripten/val.h>

#include "engine/Debug.h"
#include "platform/storage/PrefsStorage.h"
#include "platform/storage/TextItemPrefsStore.h"

namespace {

using emscripten::val;

class LocalStorageItems final : public ITextItems {
public:
    explicit LocalStorageItems(val storage) : storage_(std::move(storage)) {}

    std::optional<std::string> Get(const std::string& key) override {
        val item = storage_.call<val>("getItem", key);
        if (!item.isString()) return std::nullopt;
        return item.as<std::string>();
    }
    void Set(const std::string& key, const std::string& text) override {
        storage_.call<void>("setItem", key, text);
    }
    void Remove(const std::string& key) override { storage_.call<void>("removeItem", key); }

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
    return std::make_unique<TextItemPrefsStore>(std::make_unique<LocalStorageItems>(std::move(storage)));
}
