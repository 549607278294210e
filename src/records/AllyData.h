#pragma once
#include <vector>

#include "records/BObjData.h"

// The saved ally board: one unit per occupied ally slot, in slot order.
struct AllyData {
    std::vector<BObjData> liAOData;

    bool operator==(const AllyData&) const = default;
};
RUMBLOX_JSON_RECORD(AllyData, liAOData)
