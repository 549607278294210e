// The saved board text from the store.
#include <bitset>
#include <cstdlib>

#include "fuzz_common.h"
#include "records/RecordCheck.h"
#include "records/SavedBoard.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Quiet();
    SavedBoard::Reading reading = SavedBoard::Read(fuzz::Text(data, size));
    // What comes back is always a board the battle can lay out: slots on the board, levels a
    // merge reaches, one unit per slot.
    std::bitset<kSlotCount> taken;
    for (const BObjData& unit : reading.board.liAOData) {
        std::string reason;
        if (!RecordCheck::Unit(unit, reason) || taken.test(static_cast<size_t>(unit.posIndex))) std::abort();
        taken.set(static_cast<size_t>(unit.posIndex));
    }
    return 0;
}
