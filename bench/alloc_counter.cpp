// Replaces the global allocation functions of the benchmark binary so that a benchmark can
// report allocations per frame whichever path an allocation takes. The malloc family is
// interposed too (glibc lets an executable define malloc and reach its own through
// __libc_malloc): the coroutine frame pool, nlohmann's and C libraries' buffers come that way.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

#include "AllocCounter.h"

extern "C" {
// Declared by hand so the replacements below can reach glibc's own heap; calling malloc from them
// would recurse into themselves.
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {
// One total for all threads, so the difference of two readings includes what other threads
// allocated in between. Relaxed order is enough: no increment is lost, and no other data is
// published through the counter.
std::atomic<uint64_t> allocations{0};
// Runs inside malloc, so it must not allocate itself. Callers count before they try, so a failed
// attempt counts too.
void Counted() {
    allocations.fetch_add(1, std::memory_order_relaxed);
}

// Does not count; its callers must. An alignment below the pointer size is raised to it (4 becomes
// 8 on a 64-bit build), and a request for 0 bytes asks for 1.
void* Aligned(std::size_t n, std::size_t align) {
    return __libc_memalign(align < sizeof(void*) ? sizeof(void*) : align, n ? n : 1);
}
}  // namespace

uint64_t alloc_counter::Count() {
    return allocations.load(std::memory_order_relaxed);
}

extern "C" {
void* malloc(std::size_t n) {
    Counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) {
    Counted();
    return __libc_calloc(count, n);
}
// Each call counts as one allocation, even when the block is resized in place.
void* realloc(void* p, std::size_t n) {
    Counted();
    return __libc_realloc(p, n);
}
void free(void* p) {
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t n) {
    Counted();
    return __libc_memalign(align, n);
}
void* aligned_alloc(std::size_t align, std::size_t n) {
    Counted();
    return __libc_memalign(align, n);
}
// Reports failure through the return value and leaves *out untouched. A refused alignment is not
// counted: 24 fails because 24 & 23 is 16, while 64 & 63 is 0 and passes.
int posix_memalign(void** out, std::size_t align, std::size_t n) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    Counted();
    void* p = __libc_memalign(align, n);
    if (p == nullptr) return ENOMEM;
    *out = p;
    return 0;
}
}

// operator new goes through the counted malloc above: one count per allocation.
void* operator new(std::size_t n) {
    // malloc(0) may return null, which would be taken for failure here, so 0 bytes become 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    // No Counted() here: the forwarded call reaches malloc, which adds the one count.
    return ::operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n, std::align_val_t a) {
    // Aligned() goes straight to glibc and bypasses the counted malloc, so this form counts for
    // itself.
    Counted();
    if (void* p = Aligned(n, static_cast<std::size_t>(a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return ::operator new(n, a);
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    Counted();
    return Aligned(n, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t& t) noexcept {
    return ::operator new(n, a, t);
}
// Every delete form ends in free, since plain and aligned blocks alike come from glibc's heap; the
// size and alignment arguments are not needed.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
