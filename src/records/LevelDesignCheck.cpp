/*
 * Finds the problems of a level-design text by looking at it in two forms side by side: the record
 * built by the game's reader, and the raw JSON tree it was read from. Slots, levels and icons are
 * judged on the record, while names the reader drops can be seen only in the raw tree. Check gives
 * up early when the text cannot be parsed or read or holds no level. Otherwise it walks the levels
 * in order and passes both line-ups of each to CheckLineUp, with all findings added to one list.
 */
#include "records/LevelDesignCheck.h"

#include <set>
#include <string>

#include "engine/Json.h"
#include "records/BObjData.h"
#include "records/ConfigLvDesign.h"

namespace LevelDesignCheck {
namespace {

const char* const kDino = "DINOSAUR";
const char* const kChar = "CHARACTER";

std::string Range(int lo, int hi) {
    return std::to_string(lo) + ".." + std::to_string(hi);
}

// Members the game's reader never looks at: a misspelt "posindex" leaves the slot at 0
// without a word.
void UnknownMembers(const Json::Value& object, std::initializer_list<const char*> known,
                    const std::string& at, std::vector<Problem>& out) {
    // A value that is not an object has no member names to compare, so it passes without a
    // finding.
    if (!object.is_object()) return;
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (!found) out.push_back({at, "member \"" + it.key() + "\" is not read by the game"});
    }
}

// Entry i of `units` is paired with element i of `raw`. A null `raw` means the level has no such
// member, and then only the record's values are checked.
void CheckLineUp(const Json::Value* raw, const std::vector<BObjData>& units, const std::string& at,
                 std::vector<Problem>& out) {
    // The set lives for one line-up, so an ally and an enemy may both use slot 4.
    std::set<int32_t> taken;
    for (size_t i = 0; i < units.size(); ++i) {
        const BObjData& u = units[i];
        const std::string place = at + "[" + std::to_string(i) + "]";
        if (raw && raw->is_array() && i < raw->size())
            UnknownMembers((*raw)[i], {"type", "lv", "posIndex"}, place, out);
        if (u.type != kDino && u.type != kChar)
            out.push_back({place + ".type", "\"" + u.type + "\" is neither \"" + kDino + "\" nor \"" + kChar +
                                                "\"; the game reads it as a character"});
        if (u.lv < 1 || u.lv > kMaxUnitLv)
            out.push_back({place + ".lv", std::to_string(u.lv) + " is outside " + Range(1, kMaxUnitLv)});
        // A slot out of range never enters `taken`: two units with posIndex 15 give two range
        // problems and no "named twice".
        if (u.posIndex < 0 || u.posIndex >= kSlotCount) {
            out.push_back({place + ".posIndex",
                           std::to_string(u.posIndex) + " is outside " + Range(0, kSlotCount - 1)});
        } else if (!taken.insert(u.posIndex).second) {
            out.push_back({place + ".posIndex", "slot " + std::to_string(u.posIndex) +
                                                    " is named twice; the game leaves this unit out"});
        }
    }
}

}  // namespace

std::vector<Problem> Check(std::string_view text) {
    std::vector<Problem> out;
    std::string error;
    const std::optional<Json::Value> root = Json::Parse(text, error);
    if (!root) return {{"", "not JSON: " + error}};
    ConfigLvDesign design;
    // The game's own reader: a wrong type anywhere rejects the whole text.
    Json::Reader reader;
    if (!reader.Read(*root, design)) return {{"", "the game cannot read it: " + reader.error()}};
    UnknownMembers(*root, {"liLvData"}, "", out);
    if (design.liLvData.empty()) {
        out.push_back({"liLvData", "no level; the game needs at least one"});
        return out;
    }
    const Json::Value* rawLevels = root->contains("liLvData") ? &(*root)["liLvData"] : nullptr;
    for (size_t i = 0; i < design.liLvData.size(); ++i) {
        const LvData& level = design.liLvData[i];
        const std::string at = "liLvData[" + std::to_string(i) + "]";
        const Json::Value* raw = rawLevels && i < rawLevels->size() ? &(*rawLevels)[i] : nullptr;
        if (raw) UnknownMembers(*raw, {"lv", "liAOData", "liEOData", "lvInfo"}, at, out);
        // Index 2 expects lv 3. A wrong number is only reported, and the level's other checks
        // still run.
        if (level.lv != static_cast<int32_t>(i) + 1)
            out.push_back({at + ".lv", std::to_string(level.lv) + " where the numbering expects " +
                                           std::to_string(i + 1) + " (the game plays levels in list order)"});
        if (level.lvInfo != 1 && level.lvInfo != 2)
            out.push_back(
                {at + ".lvInfo", std::to_string(level.lvInfo) +
                                     " has no icon (1 is a battle, 2 a boss); the progress row shows none"});
        // Yields a pointer into the parsed tree, or null when the level lacks the member, so
        // CheckLineUp can do without it.
        auto member = [raw](const char* name) -> const Json::Value* {
            return raw && raw->is_object() && raw->contains(name) ? &(*raw)[name] : nullptr;
        };
        CheckLineUp(member("liAOData"), level.liAOData, at + ".liAOData", out);
        CheckLineUp(member("liEOData"), level.liEOData, at + ".liEOData", out);
        if (level.liEOData.empty())
            out.push_back({at + ".liEOData", "no enemy; the fight would be won before it starts"});
        // Only index 0 is held to this: on later levels an empty ally line-up asks for the saved
        // board.
        if (i == 0 && level.liAOData.empty())
            out.push_back({at + ".liAOData",
                           "empty; the first level hides the shop, so the player would have no unit"});
    }
    return out;
}

}  // namespace LevelDesignCheck
