#pragma once
#include <cstdint>
#include <string>

#include "engine/Json.h"

// Slots per side (three rows of five) and the highest unit level a merge can reach.
inline constexpr int32_t kSlotCount = 15;
inline constexpr int32_t kMaxUnitLv = 10;

// One unit of a line-up (level design) or of the saved board. Any `type` other than
// "DINOSAUR" means a character.
struct BObjData {
    std::string type;
    int32_t lv = 0;
    int32_t posIndex = 0;

    bool operator==(const BObjData&) const = default;
};
RUMBLOX_JSON_RECORD(BObjData, type, lv, posIndex)
