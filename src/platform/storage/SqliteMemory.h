// SQLite's memory, set up once before the first database opens.
//
// The system's SQLite is built without its per-connection lookaside, so every statement step
// took its cursors and records from the heap: a dozen or more allocations for each analytics
// event the outbox commits during a battle. Blocks it frees are kept here by size instead and
// handed back at its next request of that size. Its page cache holds a fixed number of pages,
// taken in one block when a connection first reads, so a growing file does not take a new heap
// page every few events either; pages past that many are read again from the file (the system
// keeps those in its own cache).
//
// Neither changes what is stored or when a write is durable. A sanitizer build keeps SQLite on
// the system heap, so that the sanitizer still sees each of its blocks.
#pragma once
#include <cstddef>
#include <cstdint>

namespace SqliteMemory {

// The page cache of one connection (PRAGMA cache_size), in pages.
constexpr int kCachePages = 64;
// Blocks up to this size are kept for reuse; larger ones go back to the system at once.
constexpr size_t kLargestKept = 16 * 1024;
// Kept blocks beyond this many bytes go back to the system (after a burst, say a long check of
// the file, the process does not hold on to its peak).
constexpr size_t kMostKeptBytes = 1024 * 1024;

// Runs once; later calls return the first one's answer. False when SQLite had already been
// started by then (it keeps its own settings), true when these are in place.
bool Configure();

// Whether freed blocks are kept for reuse (not in a sanitizer build).
bool Recycles();

struct Stats {
    uint64_t heapRequests = 0;  // blocks SQLite asked for that had to come from the system
    size_t keptBytes = 0;       // bytes held for reuse now
};
Stats Read();

}  // namespace SqliteMemory
