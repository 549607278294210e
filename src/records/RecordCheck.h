// Checks of line-ups read from outside (level design, saved board) before the battle uses them:
// a slot outside the board or a level no merge can reach would index past the slot lists.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "records/AllyData.h"
#include "records/ConfigLvDesign.h"

namespace RecordCheck {

// Each returns true when the record is usable, otherwise false with the reason in `reason`.
// One unit on its own: its slot on the board and a level a merge can reach.
bool Unit(const BObjData& unit, std::string& reason);
bool LineUp(const std::vector<BObjData>& units, const std::string& where, std::string& reason);
bool Board(const AllyData& board, std::string& reason);
bool Design(const ConfigLvDesign& design, std::string& reason);

// A level design text (packed, cached, remote or a script's) is far smaller than this.
inline constexpr size_t kMaxDesignBytes = 1 << 20;
// Reads and checks a level design text; on failure `out` is left as it was.
bool DesignText(std::string_view text, ConfigLvDesign& out, std::string& reason);

}  // namespace RecordCheck
