// The allocation counter itself: each allocation path must count exactly once, or the
// "allocs per frame" figures of the other benchmarks would hide allocations.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "AllocCounter.h"

namespace {
// The alignment is above what plain new usually guarantees, so new Wide picks the align_val_t
// overload.
struct alignas(64) Wide {
    char bytes[64];
};

void BM_AllocCounterSeesEveryPath(benchmark::State& state) {
    // Each entry allocates once and frees its block. Building the table may allocate as well, but
    // that happens before the first reading.
    const std::pair<const char*, std::function<void()>> paths[] = {
        {"new",
         [] {
             auto* p = new int(1);
             // Lets the pointer escape: the compiler may otherwise drop a new/delete pair
             // altogether, and the path would count 0.
             benchmark::DoNotOptimize(p);
             delete p;
         }},
        {"new[]",
         [] {
             auto* p = new int[3];
             benchmark::DoNotOptimize(p);
             delete[] p;
         }},
        {"aligned new",
         [] {
             auto* p = new Wide();
             benchmark::DoNotOptimize(p);
             delete p;
         }},
        {"nothrow new",
         [] {
             auto* p = new (std::nothrow) int(1);
             benchmark::DoNotOptimize(p);
             delete p;
         }},
        {"malloc",
         [] {
             void* p = std::malloc(24);
             benchmark::DoNotOptimize(p);
             std::free(p);
         }},
        {"calloc",
         [] {
             void* p = std::calloc(3, 8);
             benchmark::DoNotOptimize(p);
             std::free(p);
         }},
        {"aligned_alloc",
         [] {
             // The size is a multiple of the alignment, as C11 asks of aligned_alloc.
             void* p = std::aligned_alloc(64, 128);
             benchmark::DoNotOptimize(p);
             std::free(p);
         }},
        {"posix_memalign",
         [] {
             void* p = nullptr;
             if (posix_memalign(&p, 64, 128) == 0) benchmark::DoNotOptimize(p);
             std::free(p);
         }},
    };
    for (auto _ : state) {
        for (const auto& [name, allocate] : paths) {
            // Only the call under test stands between the two readings.
            const uint64_t before = alloc_counter::Count();
            allocate();
            const uint64_t seen = alloc_counter::Count() - before;
            // 0 means the path bypasses the counter; 2 means it is counted at two levels, as if
            // new[] counted on top of malloc.
            if (seen != 1) {
                // The strings built here may allocate, but seen is already fixed.
                state.SkipWithError(
                    (std::string(name) + " counted " + std::to_string(seen) + " times").c_str());
                return;
            }
        }
    }
}
// One pass is enough, as the check compares exact counts, not timings.
BENCHMARK(BM_AllocCounterSeesEveryPath)->Iterations(1);
}  // namespace
