#pragma once
#include <cstdint>

// Game time, advanced only by Engine::Tick: nothing in game code reads a wall clock.
struct Time {
    static inline double time = 0;      // scaled seconds since start
    static inline float deltaTime = 0;  // scaled frame time (the fixed step inside FixedUpdate)
    static inline float unscaledDeltaTime = 0;
    static inline double unscaledTime = 0;
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline double fixedTime = 0;
    static inline float maximumDeltaTime = 1.0f / 3.0f;  // caps the fixed steps after a long frame
    static inline int64_t frameCount = 0;
    static inline bool inFixedTimeStep = false;
};
