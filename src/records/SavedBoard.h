// Reading the saved board from the store. The board is the player's army: a bad record costs
// that record, never the others, and a text damaged beyond parsing still gives back every
// unit record in it that can be read.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "records/AllyData.h"

namespace SavedBoard {

// Fifteen units take well under a kilobyte; anything near this is not a board we wrote.
inline constexpr size_t kMaxTextBytes = 64 * 1024;

struct Reading {
    AllyData board;                    // the usable units, in the order of the text
    std::vector<std::string> skipped;  // one line per record left out, naming it and why
    bool unreadable = false;           // the text as a whole is not a board (damaged or foreign)
    std::string reason;                // why, when unreadable
};

// Never fails: an empty or unusable text gives an empty board. Of two units on one slot the
// first is kept.
Reading Read(std::string_view text);

}  // namespace SavedBoard
