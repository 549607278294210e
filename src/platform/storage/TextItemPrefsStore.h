// A prefs store over a text-only item storage (the browser's localStorage). Each value carries
// its kind in a prefix: "i:42", "f:2.5", "s:text".
//
// A commit is made whole by a journal: the pending writes go out first as ONE item (the whole
// change in one storage write), then to their own keys, then the journal item is removed. A
// store opened with a journal left behind by a kill replays it before anything is read, so
// the change is either fully there or (if the journal write itself never landed) not at all.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Prefs.h"

// The primitive text storage: getItem / setItem / removeItem.
class ITextItems {
public:
    virtual ~ITextItems() = default;
    virtual std::optional<std::string> Get(const std::string& key) = 0;
    virtual void Set(const std::string& key, const std::string& text) = 0;
    virtual void Remove(const std::string& key) = 0;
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

    std::optional<PrefValue> Read(const std::string& key) override;
    void Write(const std::string& key, const PrefValue& value) override;
    void Delete(const std::string& key) override;
    void Save() override {}

    static std::string Encode(const PrefValue& value);
    static std::optional<PrefValue> Decode(const std::string& text);

protected:
    void BeginCommit() override { pending_.clear(); }
    void EndCommit(bool keep) override;

private:
    void ReplayJournal();
    void Apply(const std::string& key, const std::optional<std::string>& text);

    std::unique_ptr<ITextItems> items_;
    // Writes of the open commit: encoded text, or nothing for a delete.
    std::map<std::string, std::optional<std::string>> pending_;
};
