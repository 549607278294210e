#pragma once
#include <vector>

#include "records/LvData.h"

// The level design: entry i is the level with index i; past the end the last one is replayed.
struct ConfigLvDesign {
    std::vector<LvData> liLvData;

    bool operator==(const ConfigLvDesign&) const = default;
};
RUMBLOX_JSON_RECORD(ConfigLvDesign, liLvData)
