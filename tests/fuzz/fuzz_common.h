// Shared by the fuzz targets: each one feeds arbitrary bytes to one reader of outside input.
// A target fails only by crashing, hanging, leaking or undefined behaviour (the sanitizers).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Debug.h"

namespace fuzz {

inline std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The log would cost most of each run; its lines are not what is tested.
inline void Quiet() {
    static bool done = [] {
        Debug::SetSink([](LogLevel, std::string_view) {});
        return true;
    }();
    (void)done;
}

}  // namespace fuzz
