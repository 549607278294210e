#pragma once
#include <cstdint>

#include "engine/Json.h"

// One segment of the result screen's bonus dial.
struct XBonus {
    int32_t degree = 0;
    int32_t x = 0;

    bool operator==(const XBonus&) const = default;
};
RUMBLOX_JSON_RECORD(XBonus, degree, x)
