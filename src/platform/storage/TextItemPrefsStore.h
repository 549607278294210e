// A prefs store over a text-only item storage (the browser's localStorage). Each value carries
// its kind in a prefix: "i:42", "f:2.5", "s:text".
//
// A commit is made whole by a journal: the pending writes go out first as ONE item (the whole
// change in one storage write), then to their own keys, then the journal item is removed. A
// store opened with a journal left behind by a kill replays it before anything is read, so
// the change is either fully there or (if the journal write itself never landed) not at all.
//
// The browser may refuse a write (its storage for the origin is full). A change whose journal
// was refused is not saved and was never seen: reads keep the state before it. A change whose
// journal landed but whose items did not all follow is kept: its journal stays in storage (so
// the next open finishes it), reads see it, and the next change carries it along in its own
// journal until the storage takes the whole of it.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Prefs.h"

namespace Json {
class ObjectWriter;
}

// The primitive text storage: getItem / setItem / removeItem. Get fills `text` (its buffer is
// reused: the store reads the outbox counters on every analytics event) and says whether the
// item is there. Set and Remove say false when the storage refused the change; the item is then
// as it was.
class ITextItems {
public:
    virtual ~ITextItems() = default;
    virtual bool Get(const std::string& key, std::string& text) = 0;
    virtual bool Set(const std::string& key, const std::string& text) = 0;
    virtual bool Remove(const std::string& key) = 0;
};

class TextItemPrefsStore final : public IPrefsStore {
public:
    // Other pages of the same origin share localStorage: every key of ours has this prefix.
    static constexpr const char* keyPrefix = "rumblox:";
    // The journal's item: outside the prefix, so that no game key can ever collide with it.
    static constexpr const char* journalKey = "rumblox~commit";
    // A journal bigger than this is not ours (the store's whole content is far smaller).
    static constexpr size_t maxJournalBytes = 8u << 20;

    explicit TextItemPrefsStore(std::unique_ptr<ITextItems> items);
    ~TextItemPrefsStore() override;

    std::optional<PrefValue> Read(const std::string& key) override;
    void Write(const std::string& key, const PrefValue& value) override;
    void WriteText(const std::string& key, const std::string& value) override;
    void Delete(const std::string& key) override;
    void Save() override {}

    // The item's text of a value, into `out` (its buffer reused).
    static void Encode(const PrefValue& value, std::string& out);
    static std::optional<PrefValue> Decode(const std::string& text);

protected:
    void BeginCommit() override { RecyclePending(); }
    void EndCommit(bool keep) override;

private:
    // A write of the open commit (its encoded text) or a delete.
    struct Pending {
        bool present = false;
        std::string text;
    };
    using PendingMap = std::map<std::string, Pending>;

    enum class Outcome { SAVED, NOT_SAVED, IN_JOURNAL };

    void ReplayJournal();
    const std::string& ItemKey(const std::string& key);
    bool Apply(const std::string& key, const std::string* text);
    // Writes each entry to its own item, in order, up to the first the storage refuses.
    bool ApplyAll(const PendingMap& change);
    Outcome WriteChange(const PendingMap& change, bool journaled);
    // A write outside a commit.
    void WriteNow(const std::string& key, const std::string* text);
    void Refused();
    Pending& PendingFor(const std::string& key);
    void RecyclePending();

    std::unique_ptr<ITextItems> items_;
    // Sorted by key: the journal lists them in this order.
    PendingMap pending_;
    // Entries of finished commits, kept with their buffers for the next ones: the analytics
    // outbox commits on every event, during battles.
    static constexpr size_t kSparePending = 16;
    std::vector<PendingMap::node_type> sparePending_;
    std::string itemKey_;  // keyPrefix + the key at hand
    std::string read_;     // the item last read
    std::string encoded_;  // a value written outside a commit
    std::unique_ptr<Json::ObjectWriter> journal_;
    // A change whose journal is in storage but whose items are not all written yet.
    PendingMap unfinished_;
    bool refusalLogged_ = false;  // a full storage refuses every write of every frame
};
