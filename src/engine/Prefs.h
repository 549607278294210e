// The persistent key-value store: typed int / float / text values under text keys, each read
// with a default. A write takes effect at once and is durable when it returns (the store
// commits it); Save() is only a checkpoint, so progress never depends on a clean quit.
//
// Commit(fn) makes every write and delete inside fn one change: a crash or kill at any moment
// leaves the store with all of them or none. A purchase (balance, unit, price) or a level
// change goes through it so that a kill can never keep half of one.
//
// Back ends implement the four primitive operations; the typed accessors live here so that
// every back end treats a value of another type the same way (the default is returned and the
// mismatch is logged once per key, since a cached value of the wrong type is bad input).
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

enum class PrefKind : int32_t { INT = 0, FLOAT = 1, TEXT = 2 };

// Alternatives in the order of PrefKind.
using PrefValue = std::variant<int32_t, float, std::string>;

inline PrefKind KindOf(const PrefValue& v) {
    return static_cast<PrefKind>(v.index());
}
const char* PrefKindName(PrefKind kind);

class IPrefsStore {
public:
    virtual ~IPrefsStore() = default;

    // Primitive operations of a back end. Read returns nothing for an absent key.
    virtual std::optional<PrefValue> Read(const std::string& key) = 0;
    virtual void Write(const std::string& key, const PrefValue& value) = 0;
    virtual void Delete(const std::string& key) = 0;
    // A text write without a PrefValue copy of the text in between (analytics lines are
    // written during battles); a back end that can take the text as it is overrides it.
    virtual void WriteText(const std::string& key, const std::string& value) { Write(key, PrefValue(value)); }
    // Checkpoint: everything written is already durable; this may compact or flush files.
    virtual void Save() = 0;

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetInt(const std::string& key, int32_t value) { Write(key, PrefValue(value)); }
    void SetFloat(const std::string& key, float value) { Write(key, PrefValue(value)); }
    void SetString(const std::string& key, const std::string& value) { WriteText(key, value); }
    bool HasKey(const std::string& key) { return Read(key).has_value(); }
    void DeleteKey(const std::string& key) { Delete(key); }

    // Runs fn and commits everything it wrote as one change. Nested calls join the outermost
    // one; reads inside see the pending writes. If fn throws, its writes are dropped and the
    // exception goes on.
    void Commit(const std::function<void()>& fn);
    bool InCommit() const { return commitDepth_ > 0; }

protected:
    // Back-end hooks around the outermost Commit. EndCommit(false) drops the pending change.
    virtual void BeginCommit() {}
    virtual void EndCommit(bool keep) { (void)keep; }

private:
    template <class T>
    T GetTyped(const std::string& key, T defaultValue);
    std::set<std::string> reportedMismatches_;
    int commitDepth_ = 0;
};

// Used by the tests and as the fallback when no durable store can be opened.
class MemoryPrefsStore final : public IPrefsStore {
public:
    std::optional<PrefValue> Read(const std::string& key) override;
    void Write(const std::string& key, const PrefValue& value) override;
    void WriteText(const std::string& key, const std::string& value) override;
    void Delete(const std::string& key) override;
    void Save() override { ++saveCount; }

    const std::map<std::string, PrefValue>& values() const { return values_; }
    int saveCount = 0;
    int commitCount = 0;  // outermost commits kept
    // With recordWrites on (the tests), every key written, in order; off, the list stays empty
    // rather than growing through a long run of the scenario runner.
    bool recordWrites = false;
    std::vector<std::string> writes;

protected:
    void BeginCommit() override { undoCount_ = 0; }
    void EndCommit(bool keep) override;

private:
    // Inside a commit, the first write or delete of a key moves what it held into the undo
    // log: a dropped commit puts those back, and a commit costs what it touches, not the size
    // of the store (the analytics outbox commits on every event).
    void RememberBefore(const std::string& key, std::map<std::string, PrefValue>::iterator at);
    struct Undo {
        std::string key;
        std::optional<PrefValue> before;  // nothing: the key was absent
    };

    template <class V>
    void Put(const std::string& key, const V& value);

    std::map<std::string, PrefValue> values_;
    // Nodes of deleted keys, kept for the next new keys: the outbox deletes a delivered batch
    // and writes each new event under a new key.
    static constexpr size_t kSpareNodes = 128;
    std::vector<std::map<std::string, PrefValue>::node_type> spareNodes_;
    std::vector<Undo> undo_;  // entries from undoCount_ on are spare, kept for their buffers
    size_t undoCount_ = 0;
};

// The game's static entry to the current store. Until a back end installs its store, an
// in-memory one serves, so nothing ever reads through a null store.
class PlayerPrefs {
public:
    static IPrefsStore& Store();
    // Installs a store (nullptr: a fresh in-memory store); returns the previous one.
    static std::unique_ptr<IPrefsStore> SetStore(std::unique_ptr<IPrefsStore> store);

    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static float GetFloat(const std::string& key, float defaultValue = 0.0f) {
        return Store().GetFloat(key, defaultValue);
    }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
    static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void Save() { Store().Save(); }
    // Every write inside fn commits as one change (see IPrefsStore::Commit).
    static void Commit(const std::function<void()>& fn) { Store().Commit(fn); }
};
