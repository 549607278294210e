#pragma once
#include <cstdint>

#include "engine/Json.h"
#include "records/Enums.h"

// Stats of one live unit, built when the unit is created and owned by it.
struct BObjDetail {
    int32_t hp = 0;
    int32_t atk = 0;
    ObjType type = ObjType::ALLY;
    CharacterType charType = CharacterType::DINOSAUR;
    int32_t posIndex = 0;
    int32_t lv = 0;

    bool operator==(const BObjDetail&) const = default;
};
RUMBLOX_JSON_RECORD(BObjDetail, hp, atk, type, charType, posIndex, lv)
