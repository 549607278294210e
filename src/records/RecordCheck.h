// Checks of line-ups read from outside (level design, saved board) before the battle uses them:
// a slot outside the board or a level no merge can reach would index past the slot lists.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Json.h"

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

// Reading record by record, so one bad record never costs the others. Each skipped record adds
// one line to `skipped` naming where it was and why.
//
// One line-up (a JSON array of unit objects) at `where` (e.g. "liLvData[2].liEOData"): a unit
// that cannot be read, or whose slot or level is out of range or whose slot is taken already,
// is left out; `label` names a unit for a person ("level 3, enemy 2"; the index is 1-based).
void ReadLineUp(const Json::Value& units, const std::string& where, const std::string& label,
                std::vector<BObjData>& out, std::vector<std::string>& skipped);
// A whole level design. A level that is not an object is left out; a level's number or marker
// that cannot be read keeps its default. False, with `refusal`, for a text that is no level design
// at all: not JSON, not an object, no "liLvData" list, or no level left.
bool ReadDesign(std::string_view text, ConfigLvDesign& out, std::vector<std::string>& skipped,
                std::string& refusal);

}  // namespace RecordCheck
