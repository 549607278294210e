#pragma once
#include <cstdint>
#include <vector>

#include "records/BObjData.h"

// One level of the level design. `lv` is as authored and not read: levels are addressed by
// their position. An empty ally line-up means the saved board is placed instead.
struct LvData {
    int32_t lv = 0;
    std::vector<BObjData> liAOData;
    std::vector<BObjData> liEOData;
    int32_t lvInfo = 0;  // 1 battle icon, 2 boss icon, other values none

    bool operator==(const LvData&) const = default;
};
RUMBLOX_JSON_RECORD(LvData, lv, liAOData, liEOData, lvInfo)
