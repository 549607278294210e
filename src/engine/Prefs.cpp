/*
 * Reads and writes typed preferences, with commits that can be rolled back. The getters share
 * GetTyped, which asks the store's Read and falls back to the default. Commit runs a function
 * between BeginCommit and EndCommit; in the memory store, Put and Delete log a key's old value
 * before changing it, and EndCommit either restores from that log or discards it. PlayerPrefs
 * holds the one current store.
 */
#include "engine/Prefs.h"

#include <type_traits>
#include <utility>

#include "engine/Debug.h"

const char* PrefKindName(PrefKind kind) {
    switch (kind) {
        case PrefKind::INT:
            return "an integer";
        case PrefKind::FLOAT:
            return "a float";
        case PrefKind::TEXT:
            return "a text";
    }
    return "an unknown kind";
}

// Kinds are never converted: a stored integer 3 read through GetFloat gives the default, not 3.0,
// and the stored value stays as it is.
template <class T>
T IPrefsStore::GetTyped(const std::string& key, T defaultValue) {
    std::optional<PrefValue> stored = Read(key);
    if (!stored) return defaultValue;
    if (const T* v = std::get_if<T>(&*stored)) return *v;
    // Logged once per key: the same bad value is usually read every frame or every level.
    if (reportedMismatches_.insert(key).second) {
        PrefKind wanted = std::is_same_v<T, int32_t> ? PrefKind::INT
                          : std::is_same_v<T, float> ? PrefKind::FLOAT
                                                     : PrefKind::TEXT;
        Debug::LogWarning("Prefs: key \"" + key + "\" holds " + PrefKindName(KindOf(*stored)) + ", read as " +
                          PrefKindName(wanted) + "; using the default");
    }
    return defaultValue;
}

int32_t IPrefsStore::GetInt(const std::string& key, int32_t defaultValue) {
    return GetTyped(key, defaultValue);
}
float IPrefsStore::GetFloat(const std::string& key, float defaultValue) {
    return GetTyped(key, defaultValue);
}
std::string IPrefsStore::GetString(const std::string& key, const std::string& defaultValue) {
    return GetTyped(key, defaultValue);
}

// Nested calls join the outermost commit, which alone begins and ends it. If the outer function
// catches an exception from an inner Commit, the inner writes stay and are kept or undone with the
// rest.
void IPrefsStore::Commit(const std::function<void()>& fn) {
    if (commitDepth_ > 0) {
        ++commitDepth_;
        // A destructor restores the depth, so it is right even when fn throws.
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{commitDepth_};
        fn();
        return;
    }
    commitDepth_ = 1;
    BeginCommit();
    try {
        fn();
    } catch (...) {
        // Reset before EndCommit, so that a Commit made from there starts afresh instead of
        // nesting.
        commitDepth_ = 0;
        EndCommit(false);
        throw;
    }
    commitDepth_ = 0;
    EndCommit(true);
}

// Call this before the change, with `at` being the key's entry or end(). It moves the old value
// out, so the caller must overwrite or erase the entry. If a key goes from 1 to 2 to 3 in a
// commit, the log holds 1.
void MemoryPrefsStore::RememberBefore(const std::string& key, std::map<std::string, PrefValue>::iterator at) {
    if (!InCommit()) return;
    for (size_t i = 0; i < undoCount_; ++i)
        if (undo_[i].key == key) return;  // the log keeps what the key held before the commit
    // Slots beyond undoCount_ are left from earlier commits and get reused.
    if (undoCount_ == undo_.size()) undo_.emplace_back();
    Undo& u = undo_[undoCount_++];
    u.key = key;
    if (at == values_.end())
        u.before.reset();
    else
        u.before = std::move(at->second);  // about to be overwritten or erased
}

void MemoryPrefsStore::EndCommit(bool keep) {
    for (size_t i = 0; i < undoCount_; ++i) {
        Undo& u = undo_[i];
        if (!keep) {
            // An empty `before` means the key didn't exist, so undoing erases it.
            if (u.before)
                values_.insert_or_assign(u.key, std::move(*u.before));
            else
                values_.erase(u.key);
        }
        u.before.reset();
    }
    undoCount_ = 0;
    if (keep) ++commitCount;
}

std::optional<PrefValue> MemoryPrefsStore::Read(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}
template <class V>
void MemoryPrefsStore::Put(const std::string& key, const V& value) {
    auto it = values_.find(key);
    RememberBefore(key, it);
    if (it != values_.end()) {
        it->second = value;
    } else if (!spareNodes_.empty()) {
        // A node kept by Delete saves an allocation; its key can be changed while it is outside
        // the map.
        auto node = std::move(spareNodes_.back());
        spareNodes_.pop_back();
        node.key() = key;
        node.mapped() = value;
        values_.insert(std::move(node));
    } else {
        values_.emplace(key, value);
    }
    // Writes later rolled back stay in this list, and deletions don't enter it.
    if (recordWrites) writes.push_back(key);
}
void MemoryPrefsStore::Write(const std::string& key, const PrefValue& value) {
    Put(key, value);
}
void MemoryPrefsStore::WriteText(const std::string& key, const std::string& value) {
    Put(key, value);
}
void MemoryPrefsStore::Delete(const std::string& key) {
    auto it = values_.find(key);
    if (it == values_.end()) return;
    RememberBefore(key, it);
    auto node = values_.extract(it);
    if (spareNodes_.size() < kSpareNodes) spareNodes_.push_back(std::move(node));
}

namespace {
std::unique_ptr<IPrefsStore>& CurrentStore() {
    static std::unique_ptr<IPrefsStore> store = std::make_unique<MemoryPrefsStore>();
    return store;
}
}  // namespace

IPrefsStore& PlayerPrefs::Store() {
    return *CurrentStore();
}

std::unique_ptr<IPrefsStore> PlayerPrefs::SetStore(std::unique_ptr<IPrefsStore> store) {
    // Null installs an empty memory store, so Store() has something to refer to. The old store
    // goes to the caller, and references to it last as long as the caller keeps it.
    if (!store) store = std::make_unique<MemoryPrefsStore>();
    return std::exchange(CurrentStore(), std::move(store));
}
