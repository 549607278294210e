#pragma once
#include <cstdint>

// The one seeded random source of the game. Same seed, same sequence on every platform: the
// generator (PCG32) and the range mapping are our own, not the standard library's
// distributions, whose results differ between libstdc++ and libc++.
class Random {
public:
    static void InitState(uint64_t seed);
    static int Range(int minInclusive, int maxExclusive);  // returns min when the range is empty
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]
};

// An independent generator for things that must not disturb the game's sequence (particles).
class Pcg32 {
public:
    explicit Pcg32(uint64_t seed = 0x853c49e6748fea9bULL) { Seed(seed); }
    void Seed(uint64_t seed);
    uint32_t Next();
    float Unit() { return static_cast<float>(Next() >> 8) * (1.0f / 16777216.0f); }
    uint32_t Below(uint32_t bound);

private:
    uint64_t state_ = 0, inc_ = 1442695040888963407ULL;
};
