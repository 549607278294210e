/*
 * Keeps analytics lines in the preferences store as a numbered queue. Entries lie from head up to,
 * but not including, tail: head 5 and tail 9 mean entries 5 to 8. Append writes at tail, Peek
 * reads from head without removing, and RemoveThrough deletes what the caller has finished with.
 * The counters are read from the store on each call, not cached in the object.
 */
#include "mobkit/EventOutbox.h"

#include "engine/Debug.h"
#include "engine/Prefs.h"

namespace Mobkit {

namespace {
std::string Key(int32_t index) {
    return EventOutbox::kEntryPrefix + std::to_string(index);
}
}  // namespace

std::pair<int32_t, int32_t> EventOutbox::Range() {
    const int32_t head = PlayerPrefs::GetInt(kHeadKey, 0);
    const int32_t tail = PlayerPrefs::GetInt(kTailKey, 0);
    // Counters from the store are outside input: a range that cannot have been written by us
    // starts over rather than walking millions of keys.
    if (head < 0 || tail < head || tail - head > kCapacity) {
        Debug::LogWarning("Analytics: the event outbox counters in the store make no sense (head " +
                          std::to_string(head) + ", tail " + std::to_string(tail) + "); starting it afresh");
        PlayerPrefs::SetInt(kHeadKey, 0);
        PlayerPrefs::SetInt(kTailKey, 0);
        return {0, 0};
    }
    return {head, tail};
}

int32_t EventOutbox::Append(const std::string& line) {
    // The entry and the counters change together or not at all. The commit's function holds
    // one reference, small enough to stay inside it rather than on the heap.
    struct Op {
        EventOutbox& outbox;
        const std::string& line;
        int32_t index;
    } op{*this, line, 0};
    PlayerPrefs::Commit([&op] { op.index = op.outbox.AppendInCommit(op.line); });
    return op.index;
}

int32_t EventOutbox::AppendInCommit(const std::string& line) {
    auto [head, tail] = Range();
    if (tail == INT32_MAX) {  // after two billion events the numbering starts again
        // The entries still waiting are deleted, not renumbered; going on would overflow tail + 1.
        ClearRange(head, tail);
        head = tail = 0;
        PlayerPrefs::SetInt(kTailKey, 0);
    }
    // Dropping one entry before adding one holds the size at kCapacity. The warning comes once,
    // until RemoveThrough makes room or Clear runs.
    if (tail - head >= kCapacity) {
        if (!overflowReported_)
            Debug::LogWarning("Analytics: the event outbox is full (" + std::to_string(kCapacity) +
                              " events); the oldest are dropped until the collector takes some");
        overflowReported_ = true;
        PlayerPrefs::DeleteKey(Key(head));
        ++head;
    }
    PlayerPrefs::SetString(Key(tail), line);
    PlayerPrefs::SetInt(kHeadKey, head);
    PlayerPrefs::SetInt(kTailKey, tail + 1);
    return tail;
}

std::vector<EventOutbox::Entry> EventOutbox::Peek(int32_t maxEntries, size_t maxBytes) {
    std::vector<Entry> out;
    auto [head, tail] = Range();
    size_t bytes = 0;
    for (int32_t i = head; i < tail && static_cast<int32_t>(out.size()) < maxEntries; ++i) {
        const std::string key = Key(i);
        if (!PlayerPrefs::HasKey(key)) continue;
        std::string line = PlayerPrefs::GetString(key);
        // The first entry goes out whatever its size, or one oversized line would block the queue
        // for good. With maxBytes at 100, lines of 60 and 50 bytes give only the first.
        if (!out.empty() && bytes + line.size() > maxBytes) break;
        bytes += line.size();
        out.push_back({i, std::move(line)});
    }
    return out;
}

void EventOutbox::RemoveThrough(int32_t lastIndex) {
    PlayerPrefs::Commit([&] {
        auto [head, tail] = Range();
        if (lastIndex < head) return;  // dropped meanwhile
        // Never passes tail: with head 5 and tail 9, lastIndex 6 moves head to 7, and lastIndex 20
        // moves it to 9.
        const int32_t end = lastIndex < tail ? lastIndex + 1 : tail;
        for (int32_t i = head; i < end; ++i) PlayerPrefs::DeleteKey(Key(i));
        PlayerPrefs::SetInt(kHeadKey, end);
        if (tail - end < kCapacity) overflowReported_ = false;
    });
}

// Moves head up to tail and leaves tail alone, so numbering goes on after Clear. A late
// RemoveThrough with an old index then falls below head and deletes nothing.
void EventOutbox::ClearRange(int32_t head, int32_t tail) {
    for (int32_t i = head; i < tail; ++i) PlayerPrefs::DeleteKey(Key(i));
    PlayerPrefs::SetInt(kHeadKey, tail);
}

void EventOutbox::Clear() {
    PlayerPrefs::Commit([&] {
        auto [head, tail] = Range();
        ClearRange(head, tail);
    });
    overflowReported_ = false;
}

int32_t EventOutbox::Size() {
    auto [head, tail] = Range();
    return tail - head;
}

}  // namespace Mobkit
