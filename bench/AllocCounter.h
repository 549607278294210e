#pragma once
#include <cstdint>

// Counts heap allocations made through operator new in this process (benchmarks only).
namespace alloc_counter {
uint64_t Count();
}
