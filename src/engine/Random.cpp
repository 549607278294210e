/*
 * Implements the PCG32 generator and the game's shared instance of it, which the Random functions
 * draw from and advance, so the order of calls determines every result.
 */
#include "engine/Random.h"

namespace {
Pcg32& Main() {
    static Pcg32 g(12345);
    return g;
}
}  // namespace

void Pcg32::Seed(uint64_t seed) {
    // Starting from zero makes the sequence depend on the seed alone, not on earlier draws.
    state_ = 0;
    Next();
    state_ += seed;
    Next();
}

uint32_t Pcg32::Next() {
    uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    auto rot = static_cast<uint32_t>(old >> 59u);
    // Rotates right; the mask turns a shift by 32, undefined when rot is 0, into a shift by 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

uint32_t Pcg32::Below(uint32_t bound) {
    if (bound == 0) return 0;
    // Rejection keeps every value equally likely.
    uint32_t threshold = (0u - bound) % bound;
    for (;;) {
        uint32_t r = Next();
        // For bound 10 the threshold is 6, leaving 4294967290 accepted values, an exact multiple
        // of 10.
        if (r >= threshold) return r % bound;
    }
}

void Random::InitState(uint64_t seed) {
    Main().Seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened first, since the span of two ints can exceed an int.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + Main().Below(span));
}

float Random::Range(float lo, float hi) {
    return lo + (hi - lo) * value();
}

float Random::value() {
    return static_cast<float>(Main().Next() >> 8) * (1.0f / 16777215.0f);
}
