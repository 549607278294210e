// Global operator new replacement for the benchmark binary: every heap allocation is counted,
// so a benchmark can report allocations per frame.
#include <atomic>
#include <cstdlib>
#include <new>

#include "AllocCounter.h"

namespace {
std::atomic<uint64_t> allocations{0};
}

uint64_t alloc_counter::Count() { return allocations.load(std::memory_order_relaxed); }

void* operator new(std::size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
