/*
 * Chooses the player's data folder from the environment and opens the SQLite store inside it. A
 * folder that cannot be created and a file that cannot be opened both end in one log line and a
 * memory store, so the caller gets a usable pointer either way.
 */
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/Debug.h"
#include "platform/storage/PrefsStorage.h"
#include "platform/storage/SqlitePrefsStore.h"

std::string DefaultDataFolder() {
    namespace fs = std::filesystem;
    // The XDG rules: a relative XDG_DATA_HOME is invalid and must be ignored.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return (fs::path(xdg) / "rumblox").string();
    const char* home = std::getenv("HOME");
    if (home && *home) return (fs::path(home) / ".local" / "share" / "rumblox").string();
    return (fs::current_path() / "rumblox-data").string();
}

std::unique_ptr<IPrefsStore> OpenPrefsStore(const std::string& folder) {
    namespace fs = std::filesystem;
    // With an error_code the call reports failure instead of throwing; a folder that already
    // exists leaves it clear.
    std::error_code ec;
    fs::create_directories(folder, ec);
    std::string error;
    if (ec) {
        error = "cannot create " + folder + ": " + ec.message();
    } else {
        std::string path = (fs::path(folder) / SqlitePrefsStore::fileName).string();
        if (auto store = SqlitePrefsStore::Open(path, error)) return store;
    }
    Debug::LogError("Prefs: " + error + "; progress of this run is kept in memory only");
    return std::make_unique<MemoryPrefsStore>();
}
