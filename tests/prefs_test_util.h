// Small fixtures shared by the store, progress and notification tests.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "engine/Prefs.h"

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
    ScopedMemoryPrefs() : previous(PlayerPrefs::SetStore(std::make_unique<MemoryPrefsStore>())) {}
    ~ScopedMemoryPrefs() { PlayerPrefs::SetStore(std::move(previous)); }
    ScopedMemoryPrefs(const ScopedMemoryPrefs&) = delete;
    ScopedMemoryPrefs& operator=(const ScopedMemoryPrefs&) = delete;
    MemoryPrefsStore& store() { return static_cast<MemoryPrefsStore&>(PlayerPrefs::Store()); }
    std::unique_ptr<IPrefsStore> previous;
};
