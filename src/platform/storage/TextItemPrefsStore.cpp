/*
 * Keeps prefs as text items behind an ITextItems, each value encoded with a one-letter type tag
 * and decoded again on read. Writes inside a commit gather in pending_ and reach storage when it
 * ends, while a write outside one goes out at once. A change of several keys is first stored whole
 * as a journal item, so that one cut off half-way can be finished at the next open. A change stuck
 * in that state stays in unfinished_, which reads consult before storage and later writes merge
 * with.
 */
#include "platform/storage/TextItemPrefsStore.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/Debug.h"
#include "engine/Json.h"

TextItemPrefsStore::TextItemPrefsStore(std::unique_ptr<ITextItems> items)
    : items_(std::move(items)), journal_(std::make_unique<Json::ObjectWriter>()) {
    // Runs before the first Read or Write, since items left by a cut-off change may be part old
    // and part new.
    ReplayJournal();
}

TextItemPrefsStore::~TextItemPrefsStore() = default;

// The tag lets Decode restore the type: the integer 42 becomes "i:42", the text 42 becomes "s:42".
// The caller's string is overwritten in place, so its capacity is reused.
void TextItemPrefsStore::Encode(const PrefValue& value, std::string& out) {
    char buf[48];
    if (const int32_t* i = std::get_if<int32_t>(&value)) {
        const auto end = std::to_chars(buf, buf + sizeof buf, *i).ptr;
        out.assign("i:").append(buf, end);
    } else if (const float* f = std::get_if<float>(&value)) {
        std::snprintf(buf, sizeof buf, "f:%.9g", static_cast<double>(*f));  // round-trips a float
        out.assign(buf);
    } else {
        out.assign("s:").append(std::get<std::string>(value));
    }
}

std::optional<PrefValue> TextItemPrefsStore::Decode(const std::string& text) {
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    // The body is read in place; strtoll and strtof stop at a NUL as they would in a copy.
    const char* body = text.c_str() + 2;
    // With no digits strtoll stops where it began, at the NUL, so "i:" would otherwise read as 0.
    const bool empty = text.size() == 2;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an older error would
    // reject a good number.
    errno = 0;
    switch (text[0]) {
        case 's':
            return PrefValue(text.substr(2));
        case 'i': {
            long long v = std::strtoll(body, &end, 10);
            // The whole body must be a number: "i:12x" is refused at the x, and "i:2147483648"
            // fits a long long but not an int32_t.
            if (!empty && *end == '\0' && errno == 0 && v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max())
                return PrefValue(static_cast<int32_t>(v));
            return std::nullopt;
        }
        case 'f': {
            // strtof also reads the nan and inf that Encode's format prints, so those values
            // survive a round trip.
            float v = std::strtof(body, &end);
            if (!empty && *end == '\0') return PrefValue(v);
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// The result refers to the shared itemKey_ buffer and holds only until the next call.
const std::string& TextItemPrefsStore::ItemKey(const std::string& key) {
    return itemKey_.assign(keyPrefix).append(key);
}

// Looks in the newest place first: the open commit, then the unfinished change, then storage. An
// entry marked not present ends the search, so a deleted key does not show its older value.
std::optional<PrefValue> TextItemPrefsStore::Read(const std::string& key) {
    const std::string* text = nullptr;
    if (InCommit())
        if (auto it = pending_.find(key); it != pending_.end()) {
            if (!it->second.present) return std::nullopt;
            text = &it->second.text;
        }
    if (text == nullptr && !unfinished_.empty())
        if (auto it = unfinished_.find(key); it != unfinished_.end()) {
            if (!it->second.present) return std::nullopt;
            text = &it->second.text;
        }
    if (text == nullptr) {
        if (!items_->Get(ItemKey(key), read_)) return std::nullopt;
        text = &read_;
    }
    if (auto value = Decode(*text)) return value;
    Debug::LogWarning("Prefs: key \"" + key +
                      "\" in localStorage holds a value of unknown form; reading it as absent");
    return std::nullopt;
}

bool TextItemPrefsStore::Apply(const std::string& key, const std::string* text) {
    return text ? items_->Set(ItemKey(key), *text) : items_->Remove(ItemKey(key));
}

// Stops at the first refusal with the earlier items already changed. Applying the same change
// again from its start is harmless, which is what lets a journal be replayed.
bool TextItemPrefsStore::ApplyAll(const PendingMap& change) {
    for (const auto& [key, p] : change)
        if (!Apply(key, p.present ? &p.text : nullptr)) return false;
    return true;
}

void TextItemPrefsStore::Refused() {
    if (refusalLogged_) return;
    refusalLogged_ = true;
    Debug::LogError(
        "Prefs: the browser refused to store a change (its storage may be full); a reload shows the "
        "last change it took. Later refusals of this run are not logged");
}

void TextItemPrefsStore::WriteNow(const std::string& key, const std::string* text) {
    // The journal left in storage would undo this write on the next open: it goes in with it.
    if (!unfinished_.empty()) {
        Commit([&] {
            Pending& p = PendingFor(key);
            p.present = text != nullptr;
            if (text) p.text = *text;
        });
        return;
    }
    if (!Apply(key, text)) Refused();
}

// A recycled node still carries its former text and flag, so the caller must set present, and text
// as well when present is true.
TextItemPrefsStore::Pending& TextItemPrefsStore::PendingFor(const std::string& key) {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    if (sparePending_.empty()) return pending_[key];
    PendingMap::node_type node = std::move(sparePending_.back());
    sparePending_.pop_back();
    node.key() = key;
    return pending_.insert(std::move(node)).position->second;
}

// Emptied entries are kept as map nodes up to kSparePending, so later commits can reuse the nodes
// and their strings; the rest are freed.
void TextItemPrefsStore::RecyclePending() {
    while (!pending_.empty() && sparePending_.size() < kSparePending)
        sparePending_.push_back(pending_.extract(pending_.begin()));
    pending_.clear();
}

void TextItemPrefsStore::Write(const std::string& key, const PrefValue& value) {
    if (InCommit()) {
        Pending& p = PendingFor(key);
        Encode(value, p.text);
        p.present = true;
    } else {
        Encode(value, encoded_);
        WriteNow(key, &encoded_);
    }
}

void TextItemPrefsStore::WriteText(const std::string& key, const std::string& value) {
    if (InCommit()) {
        Pending& p = PendingFor(key);
        p.text.assign("s:").append(value);
        p.present = true;
    } else {
        encoded_.assign("s:").append(value);
        WriteNow(key, &encoded_);
    }
}

void TextItemPrefsStore::Delete(const std::string& key) {
    if (InCommit())
        PendingFor(key).present = false;
    else
        WriteNow(key, nullptr);
}

void TextItemPrefsStore::EndCommit(bool keep) {
    // Whatever happens below (a storage write may throw), the commit's entries are done with.
    struct Recycle {
        TextItemPrefsStore& store;
        ~Recycle() { store.RecyclePending(); }
    } recycle{*this};
    if (!keep || pending_.empty()) return;
    Outcome outcome;
    if (unfinished_.empty()) {
        // A single key needs no journal, as its one Set or Remove is the whole change.
        outcome = WriteChange(pending_, pending_.size() > 1);
        if (outcome == Outcome::IN_JOURNAL) unfinished_.swap(pending_);
    } else {
        // The journal in storage holds the unfinished change: the one that replaces it must
        // hold both, or the next open would finish the old one over the new.
        PendingMap both = unfinished_;
        // Newer entries win: unfinished a=1, b=2 with pending b=3 gives a=1, b=3.
        for (const auto& [key, p] : pending_) both[key] = p;
        outcome = WriteChange(both, true);
        // On NOT_SAVED the older journal is still the one in storage, so unfinished_ must keep
        // matching it.
        if (outcome != Outcome::NOT_SAVED) unfinished_.swap(both);
        if (outcome == Outcome::SAVED) unfinished_.clear();
    }
    if (outcome != Outcome::SAVED) Refused();
}

// The order is journal, items, journal removal. NOT_SAVED means the change is neither applied nor
// journaled; IN_JOURNAL means the journal holds it whole, whatever part of the items was written.
TextItemPrefsStore::Outcome TextItemPrefsStore::WriteChange(const PendingMap& change, bool journaled) {
    if (journaled) {
        // The journal: {"key": "i:42", "gone": null, ...} in one item.
        Json::ObjectWriter& w = *journal_;
        w.Begin();
        for (const auto& [key, p] : change) {
            if (p.present)
                w.Text(key, p.text);
            else
                w.Null(key);
        }
        // Must succeed before the first item changes, or a cut-off could leave a mix that nothing
        // can complete.
        if (!items_->Set(journalKey, w.Finish())) return Outcome::NOT_SAVED;
    }
    if (!ApplyAll(change)) return journaled ? Outcome::IN_JOURNAL : Outcome::NOT_SAVED;
    // Even with the items all in place, a journal that stays would overwrite later writes at the
    // next open, so the change still counts as unfinished.
    if (journaled && !items_->Remove(journalKey)) return Outcome::IN_JOURNAL;
    return Outcome::SAVED;
}

void TextItemPrefsStore::ReplayJournal() {
    std::string text;
    if (!items_->Get(journalKey, text)) return;
    bool ok = false;
    if (text.size() <= maxJournalBytes) {
        // Flat by construction: one level of members, each a text or null.
        std::string error;
        // Text that fails to parse becomes a null value, which is not an object and so ends in the
        // drop below.
        const Json::Value journal = Json::Parse(text, error).value_or(Json::Value());
        ok = journal.is_object();
        // Checks the members before any is applied, so a malformed journal changes no item.
        for (auto it = journal.begin(); ok && it != journal.end(); ++it)
            ok = it->is_string() || it->is_null();
        if (ok) {
            PendingMap change;
            for (auto it = journal.begin(); it != journal.end(); ++it) {
                Pending& p = change[it.key()];
                p.present = it->is_string();
                if (p.present) p.text = it->get_ref<const std::string&>();
            }
            if (!ApplyAll(change) || !items_->Remove(journalKey)) {
                // Still no room: the journal stays for the next open, and reads see its change.
                unfinished_.swap(change);
                Refused();
                return;
            }
            Debug::Log("Prefs: finished a change that was cut off (" + std::to_string(journal.size()) +
                       " values)");
            return;
        }
    }
    Debug::LogWarning("Prefs: the commit journal in localStorage is unreadable; dropped it");
    items_->Remove(journalKey);
}
