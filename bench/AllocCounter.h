#pragma once
#include <cstdint>

// Counts the heap allocations of this process (benchmarks only): every operator new (plain,
// array, aligned, nothrow) and the malloc family, which the coroutine frame pool and C
// libraries use. Frees are not counted.
namespace alloc_counter {
uint64_t Count();
}
