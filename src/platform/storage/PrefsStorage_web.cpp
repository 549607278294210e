// The web prefs store: the browser's localStorage. Keys and values travel as arguments, never
// as script text. Writes are durable when setItem returns; a refused one is reported, not thrown.
#include <emscripten/em_js.h>

#include "engine/Debug.h"
#include "platform/storage/PrefsStorage.h"
#include "platform/storage/TextItemPrefsStore.h"

namespace {

// Whether the page may use localStorage at all. A browser that blocks a site's storage (its
// cookie settings) throws on the very lookup of localStorage, and some offer none: either way
// the game runs on a memory store rather than stopping at its start.
EM_JS(int, rumblox_local_storage_usable, (), {
    try {
        return typeof localStorage == 'object' && localStorage !== null ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// One call for the three operations, with the texts handed over as bytes in the module's memory
// rather than as embind strings (each of which is a heap copy: the analytics outbox writes and
// reads items on every event, during battles). Texts are read from and written to memory as
// embind reads and writes a std::string: UTF-8, a NUL byte kept as U+0000.
// `op` 0 reads the item into `out` when its UTF-8 and a terminating NUL fit in `capacity`, and
// returns its length in bytes (-1 when there is none); 1 sets it to `text`; 2 removes it. A set
// or remove returns 0, or -2 when the browser refused it (the item is then as it was): a full
// origin throws QuotaExceededError, and a throw must not run up through the game's frames.
// clang-format off
EM_JS(int, rumblox_local_storage, (int op, const char* key, int keyBytes, const char* text, int textBytes,
                                   char* out, int capacity), {
    function str(at, bytes) {
        var s = null;
        var start = at;
        for (var i = 0; i <= bytes; ++i) {
            var here = at + i;
            if (i == bytes || HEAPU8[here] == 0) {
                var part = UTF8ToString(start, here - start);
                s = s == null ? part : s + String.fromCharCode(0) + part;
                start = here + 1;
            }
        }
        return s;
    }
    var name = str(key, keyBytes);
    try {
        if (op == 1) {
            localStorage.setItem(name, str(text, textBytes));
            return 0;
        }
        if (op == 2) {
            localStorage.removeItem(name);
            return 0;
        }
    } catch (e) {
        return -2;
    }
    var item = localStorage.getItem(name);
    if (typeof item != 'string') return -1;
    var bytes = lengthBytesUTF8(item);
    if (bytes < capacity) stringToUTF8(item, out, capacity);
    return bytes;
});
// clang-format on

class LocalStorageItems final : public ITextItems {
public:
    bool Get(const std::string& key, std::string& text) override {
        // Into the buffer as it is; a longer item is read again once the buffer has grown.
        text.resize(text.capacity());
        int bytes = Call(0, key, nullptr, 0, text);
        if (bytes > static_cast<int>(text.size())) {
            text.resize(static_cast<size_t>(bytes));
            bytes = Call(0, key, nullptr, 0, text);
        }
        if (bytes < 0 || bytes > static_cast<int>(text.size())) {
            text.clear();
            return false;
        }
        text.resize(static_cast<size_t>(bytes));
        return true;
    }
    bool Set(const std::string& key, const std::string& text) override {
        std::string none;
        return Call(1, key, text.data(), text.size(), none) == 0;
    }
    bool Remove(const std::string& key) override {
        std::string none;
        return Call(2, key, nullptr, 0, none) == 0;
    }

private:
    static int Call(int op, const std::string& key, const char* text, size_t textBytes, std::string& out) {
        // The string's terminating NUL is writable: a read that fits ends on it.
        return rumblox_local_storage(op, key.data(), static_cast<int>(key.size()), text,
                                     static_cast<int>(textBytes), out.data(),
                                     static_cast<int>(out.size()) + 1);
    }
};

}  // namespace

std::string DefaultDataFolder() {
    return {};
}

std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::string& /*folder*/) {
    if (!rumblox_local_storage_usable()) {
        Debug::LogError(
            "Prefs: this browser offers no localStorage to this page; progress of this run is kept in memory "
            "only");
        return std::make_unique<MemoryPrefsStore>();
    }
    return std::make_unique<TextItemPrefsStore>(std::make_unique<LocalStorageItems>());
}
