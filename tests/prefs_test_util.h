// Small fixtures shared by the store, progress and notification tests.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Prefs.h"
#include "platform/storage/TextItemPrefsStore.h"

// A fresh folder under the system's temporary folder, removed with everything in it.
struct TempDir {
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rumblox-test-XXXXXX").string();
        path = mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string path;
};

// Installs an empty in-memory store for one test and puts the previous store back after it.
struct ScopedMemoryPrefs {
    ScopedMemoryPrefs() : previous(PlayerPrefs::SetStore(Recording())) {}
    ~ScopedMemoryPrefs() { PlayerPrefs::SetStore(std::move(previous)); }
    ScopedMemoryPrefs(const ScopedMemoryPrefs&) = delete;
    ScopedMemoryPrefs& operator=(const ScopedMemoryPrefs&) = delete;
    MemoryPrefsStore& store() { return static_cast<MemoryPrefsStore&>(PlayerPrefs::Store()); }
    std::unique_ptr<IPrefsStore> previous;

private:
    static std::unique_ptr<MemoryPrefsStore> Recording() {
        auto store = std::make_unique<MemoryPrefsStore>();
        store->recordWrites = true;
        return store;
    }
};

// localStorage in a map that outlives the store; beforeChange runs before every set or remove
// (a test makes it throw to cut a change off there), and a change is refused, leaving the map
// as it was, while refuse says so (a full browser storage). With ops set, every set and remove
// that lands is written there as "set KEY=TEXT" or "remove KEY", in order.
struct MapTextItems final : ITextItems {
    explicit MapTextItems(std::shared_ptr<std::map<std::string, std::string>> shared =
                              std::make_shared<std::map<std::string, std::string>>())
        : items(std::move(shared)) {}
    bool Get(const std::string& key, std::string& text) override {
        auto it = items->find(key);
        if (it == items->end()) return false;
        text = it->second;
        return true;
    }
    bool Set(const std::string& key, const std::string& text) override {
        if (beforeChange) beforeChange();
        if (refuse && refuse()) return false;
        if (ops) ops->push_back("set " + key + "=" + text);
        (*items)[key] = text;
        return true;
    }
    bool Remove(const std::string& key) override {
        if (beforeChange) beforeChange();
        if (refuse && refuse()) return false;
        if (ops) ops->push_back("remove " + key);
        items->erase(key);
        return true;
    }
    std::shared_ptr<std::map<std::string, std::string>> items;
    std::function<void()> beforeChange;
    std::function<bool()> refuse;
    std::vector<std::string>* ops = nullptr;
};
