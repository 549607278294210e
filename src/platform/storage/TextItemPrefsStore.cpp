/*
 * Keeps typed values as prefixed text in an item storage and groups the writes of a commit.
 * Outside a commit a write goes straight to its item; inside one it waits in pending_, where Read
 * looks first, until EndCommit applies or drops the whole map. The constructor finishes a leftover
 * journal, so reads and writes start from a settled state.
 */
#include "platform/storage/TextItemPrefsStore.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "engine/Debug.h"
#include "engine/Json.h"

TextItemPrefsStore::TextItemPrefsStore(std::unique_ptr<ITextItems> items) : items_(std::move(items)) {
    ReplayJournal();
}

std::string TextItemPrefsStore::Encode(const PrefValue& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) return "i:" + std::to_string(*i);
    if (const float* f = std::get_if<float>(&value)) {
        char buf[48];
        // Nine significant digits are enough: 0.1f becomes "f:0.100000001", which strtof turns
        // back into the same float.
        std::snprintf(buf, sizeof buf, "f:%.9g", static_cast<double>(*f));  // round-trips a float
        return buf;
    }
    return "s:" + std::get<std::string>(value);
}

std::optional<PrefValue> TextItemPrefsStore::Decode(const std::string& text) {
    // The shortest valid text is "s:", an empty string.
    if (text.size() < 2 || text[1] != ':') return std::nullopt;
    std::string body = text.substr(2);
    char* end = nullptr;
    errno = 0;
    switch (text[0]) {
        case 's':
            return PrefValue(std::move(body));
        case 'i': {
            long long v = std::strtoll(body.c_str(), &end, 10);
            // Each test stops a different input: "i:" has no digits, "i:42x" leaves a tail, and
            // "i:2147483648" fits long long but not int32_t.
            if (!body.empty() && *end == '\0' && errno == 0 && v >= std::numeric_limits<int32_t>::min() &&
                v <= std::numeric_limits<int32_t>::max())
                return PrefValue(static_cast<int32_t>(v));
            return std::nullopt;
        }
        case 'f': {
            float v = std::strtof(body.c_str(), &end);
            if (!body.empty() && *end == '\0') return PrefValue(v);
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::optional<PrefValue> TextItemPrefsStore::Read(const std::string& key) {
    std::optional<std::string> text;
    auto it = pending_.find(key);
    // A pending delete is found here as an empty optional, so the key reads as absent although its
    // item still exists.
    if (InCommit() && it != pending_.end())
        text = it->second;
    else
        text = items_->Get(keyPrefix + key);
    if (!text) return std::nullopt;
    if (auto value = Decode(*text)) return value;
    Debug::LogWarning("Prefs: key \"" + key +
                      "\" in localStorage holds a value of unknown form; reading it as absent");
    return std::nullopt;
}

void TextItemPrefsStore::Apply(const std::string& key, const std::optional<std::string>& text) {
    if (text)
        items_->Set(keyPrefix + key, *text);
    else
        items_->Remove(keyPrefix + key);
}

void TextItemPrefsStore::Write(const std::string& key, const PrefValue& value) {
    if (InCommit())
        pending_[key] = Encode(value);
    else
        Apply(key, Encode(value));
}

void TextItemPrefsStore::Delete(const std::string& key) {
    if (InCommit())
        pending_[key] = std::nullopt;
    else
        Apply(key, std::nullopt);
}

void TextItemPrefsStore::EndCommit(bool keep) {
    // The map is emptied whether the commit is kept or not, so dropped writes cannot leak into a
    // later one.
    auto pending = std::move(pending_);
    pending_.clear();
    if (!keep || pending.empty()) return;
    // A single change is one storage call and needs no journal.
    if (pending.size() > 1) {
        // The journal: {"key": "i:42", "gone": null, ...} in one item.
        Json::Value journal = Json::Value::object();
        for (const auto& [key, text] : pending) journal[key] = text ? Json::Value(*text) : Json::Value();
        items_->Set(journalKey, Json::Dump(journal));
    }
    for (const auto& [key, text] : pending) Apply(key, text);
    if (pending.size() > 1) items_->Remove(journalKey);
}

void TextItemPrefsStore::ReplayJournal() {
    std::optional<std::string> text = items_->Get(journalKey);
    if (!text) return;
    bool ok = false;
    if (text->size() <= maxJournalBytes) {
        // Flat by construction: one level of members, each a text or null.
        std::string error;
        // A text that does not parse becomes a null value and fails the object test.
        const Json::Value journal = Json::Parse(*text, error).value_or(Json::Value());
        ok = journal.is_object();
        // The members are all checked before the first is applied, so a malformed journal changes
        // no key.
        for (auto it = journal.begin(); ok && it != journal.end(); ++it)
            ok = it->is_string() || it->is_null();
        if (ok) {
            for (auto it = journal.begin(); it != journal.end(); ++it)
                Apply(it.key(),
                      it->is_string() ? std::optional<std::string>(it->get<std::string>()) : std::nullopt);
            Debug::Log("Prefs: finished a change that was cut off (" + std::to_string(journal.size()) +
                       " values)");
        }
    }
    if (!ok) Debug::LogWarning("Prefs: the commit journal in localStorage is unreadable; dropped it");
    // Removal comes last: a replay cut off earlier runs again at the next start, and setting the
    // same values twice is harmless.
    items_->Remove(journalKey);
}
