#include "platform/storage/SqliteMemory.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
#define RUMBLOX_SQLITE_ON_SYSTEM_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RUMBLOX_SQLITE_ON_SYSTEM_HEAP 1
#endif
#endif

namespace SqliteMemory {

namespace {

// Each block leads with its size class, which keeps the block's payload on 16 bytes as SQLite
// and the system's malloc both do.
constexpr size_t kHeader = 16;
constexpr size_t kStep = 16;
constexpr size_t kClasses = kLargestKept / kStep;

size_t ClassOf(int bytes) {
    return (static_cast<size_t>(bytes) + kStep - 1) / kStep;
}

struct Pool {
    std::mutex mutex;
    void* free[kClasses + 1] = {};  // a list through each kept block's first word
    Stats stats;
};

Pool& P() {
    static Pool& pool = *new Pool;  // never destroyed: SQLite may free while statics are destroyed
    return pool;
}

size_t& Header(void* payload) {
    return *reinterpret_cast<size_t*>(static_cast<char*>(payload) - kHeader);
}

void* FromSystem(size_t sizeClass) {
    char* block = static_cast<char*>(std::malloc(kHeader + sizeClass * kStep));
    if (!block) return nullptr;
    *reinterpret_cast<size_t*>(block) = sizeClass;
    return block + kHeader;
}

void* Take(int bytes) {
    if (bytes <= 0) return nullptr;
    const size_t sizeClass = ClassOf(bytes);
    Pool& p = P();
    {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (sizeClass <= kClasses && p.free[sizeClass]) {
            void* block = p.free[sizeClass];
            p.free[sizeClass] = *static_cast<void**>(block);
            p.stats.keptBytes -= sizeClass * kStep;
            return block;
        }
        ++p.stats.heapRequests;
    }
    return FromSystem(sizeClass);
}

void Give(void* block) {
    if (!block) return;
    const size_t sizeClass = Header(block);
    Pool& p = P();
    if (sizeClass <= kClasses) {
        std::lock_guard<std::mutex> lock(p.mutex);
        if (p.stats.keptBytes + sizeClass * kStep <= kMostKeptBytes) {
            *static_cast<void**>(block) = p.free[sizeClass];
            p.free[sizeClass] = block;
            p.stats.keptBytes += sizeClass * kStep;
            return;
        }
    }
    std::free(static_cast<char*>(block) - kHeader);
}

int SizeOf(void* block) {
    return block ? static_cast<int>(Header(block) * kStep) : 0;
}

void* Resize(void* block, int bytes) {
    const int had = SizeOf(block);
    if (static_cast<int>(ClassOf(bytes) * kStep) == had) return block;
    void* moved = Take(bytes);
    if (!moved) return nullptr;  // SQLite keeps the old block and reports out of memory
    std::memcpy(moved, block, static_cast<size_t>(had < bytes ? had : bytes));
    Give(block);
    return moved;
}

int Roundup(int bytes) {
    return static_cast<int>(ClassOf(bytes) * kStep);
}
int Init(void*) {
    return SQLITE_OK;
}
void Shutdown(void*) {}
// Named here so that a sanitizer build, which leaves SQLite on the system heap, still compiles it.
[[maybe_unused]] const sqlite3_mem_methods kRecycling{
    Take, Give, Resize, SizeOf, Roundup, Init, Shutdown, nullptr,
};

bool ConfigureOnce() {
#ifndef RUMBLOX_SQLITE_ON_SYSTEM_HEAP
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &kRecycling) != SQLITE_OK) return false;
#endif
    // No buffer of ours: each connection's cache takes its pages in one block of this many.
    return sqlite3_config(SQLITE_CONFIG_PAGECACHE, nullptr, 0, kCachePages) == SQLITE_OK;
}

}  // namespace

bool Configure() {
    static const bool configured = ConfigureOnce();
    return configured;
}

bool Recycles() {
#ifdef RUMBLOX_SQLITE_ON_SYSTEM_HEAP
    return false;
#else
    return Configure();
#endif
}

Stats Read() {
    Pool& p = P();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.stats;
}

}  // namespace SqliteMemory
