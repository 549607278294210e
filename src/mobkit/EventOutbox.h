// The durable outbox of analytics events: JSON lines kept in the progress store (the SQLite
// file natively, the browser's storage on the web) until the collector has taken them, so that
// a kill, a crash or a collector that is down loses nothing.
//
// Entries live under "evt_" + index, the live range being [head, tail) of two counters; an
// index is never reused, so a delivered batch is identified by its last index. The outbox is
// capped: a full outbox drops its oldest entry to take a new one. Every change of entries and
// counters is one store commit, so a kill at any moment leaves the outbox as before or after.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Mobkit {

class EventOutbox {
public:
    static constexpr int32_t kCapacity = 2000;
    static inline const std::string kHeadKey = "evt_head";
    static inline const std::string kTailKey = "evt_tail";
    static inline const std::string kEntryPrefix = "evt_";

    struct Entry {
        int32_t index;
        std::string line;
    };

    // Queues one line; returns its index.
    int32_t Append(const std::string& line);
    // Up to `maxEntries` of the oldest entries, at most `maxBytes` of text (but at least one).
    std::vector<Entry> Peek(int32_t maxEntries, size_t maxBytes);
    // Removes every entry up to and including `lastIndex` (a delivered batch).
    void RemoveThrough(int32_t lastIndex);
    void Clear();
    int32_t Size();

private:
    // The counters as stored, or a fresh start (with a log line) when they make no sense.
    std::pair<int32_t, int32_t> Range();
    void ClearRange(int32_t head, int32_t tail);
    int32_t AppendInCommit(const std::string& line);
    bool overflowReported_ = false;
};

}  // namespace Mobkit
