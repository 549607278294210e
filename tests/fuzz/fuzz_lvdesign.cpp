// The level design text (packed, cached, remote, a script's file).
#include "fuzz_common.h"
#include "records/RecordCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    ConfigLvDesign design;
    std::string reason;
    if (RecordCheck::DesignText(fuzz::Text(data, size), design, reason)) {
        // What the battle reads of an accepted design.
        for (const LvData& level : design.liLvData)
            for (const BObjData& unit : level.liAOData) (void)RecordCheck::Unit(unit, reason);
        (void)Json::ToText(design);
    }
    return 0;
}
