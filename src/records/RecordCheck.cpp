/*
 * Decides which units and levels may reach the battle, in a strict and a lenient way. LineUp,
 * Board, Design and DesignText stop at the first bad unit and reject the whole record, while
 * ReadLineUp and ReadDesign drop the bad part, note it in `skipped` and go on. Both ways use Unit
 * for the ranges and then one bitset per line-up for slots used twice. Unit must run first,
 * because its range check is what allows posIndex to serve as a bit index.
 */
#include "records/RecordCheck.h"

#include <bitset>
#include <optional>

namespace RecordCheck {

// The reason starts with the member's name and gives no place, so that callers can put one in
// front: LineUp turns "posIndex: slot 15 outside 0..14" into "liAOData[3].posIndex: slot 15
// outside 0..14". On success `reason` is not touched.
bool Unit(const BObjData& u, std::string& reason) {
    if (u.posIndex < 0 || u.posIndex >= kSlotCount) {
        reason =
            "posIndex: slot " + std::to_string(u.posIndex) + " outside 0.." + std::to_string(kSlotCount - 1);
        return false;
    }
    if (u.lv < 1 || u.lv > kMaxUnitLv) {
        reason = "lv: level " + std::to_string(u.lv) + " outside 1.." + std::to_string(kMaxUnitLv);
        return false;
    }
    return true;
}

// An empty line-up passes. `where` is only the text put before a unit's index in the reason.
bool LineUp(const std::vector<BObjData>& units, const std::string& where, std::string& reason) {
    std::bitset<kSlotCount> taken;
    for (size_t i = 0; i < units.size(); ++i) {
        const BObjData& u = units[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!Unit(u, reason)) {
            reason = at + "." + reason;
            return false;
        }
        // bitset::test throws for an index past its size, and a negative slot would become a huge
        // one in the cast; the Unit call above has ruled out both.
        if (taken.test(static_cast<size_t>(u.posIndex))) {
            reason = at + ".posIndex: slot " + std::to_string(u.posIndex) + " holds two units";
            return false;
        }
        taken.set(static_cast<size_t>(u.posIndex));
    }
    return true;
}

namespace {
// The check of one unit against the board and the units before it.
bool UnitFits(const BObjData& u, const std::bitset<kSlotCount>& taken, std::string& reason) {
    // Leaves `taken` unchanged; the caller marks the slot once it keeps the unit.
    if (!Unit(u, reason)) return false;
    if (taken.test(static_cast<size_t>(u.posIndex))) {
        reason = "posIndex: slot " + std::to_string(u.posIndex) + " holds two units";
        return false;
    }
    return true;
}

// A member of a level read on its own; a bad one keeps the default and is reported.
template <class T>
void LevelMember(const Json::Value& level, const char* name, const std::string& where, const std::string& label,
                 T& field, std::vector<std::string>& skipped) {
    Json::Reader reader;
    // The read goes into a copy, so a failed one cannot leave the level's field half changed.
    T value = field;
    if (reader.Member(level, name, value)) {
        field = value;
        return;
    }
    skipped.push_back(label + " " + name + " ignored (" + where + "." + reader.error() + ")");
}
}  // namespace

void ReadLineUp(const Json::Value& units, const std::string& where, const std::string& label,
                std::vector<BObjData>& out, std::vector<std::string>& skipped) {
    // Cleared before any early return, so a null or wrongly typed line-up leaves the caller with
    // an empty list, not an old one.
    out.clear();
    // Null counts as an empty line-up and adds no line to `skipped`.
    if (units.is_null()) return;
    if (!units.is_array()) {
        skipped.push_back(label + " line-up skipped (" + where + ": expected an array, found " + Json::TypeName(units) +
                          ")");
        return;
    }
    std::bitset<kSlotCount> taken;
    for (size_t i = 0; i < units.size(); ++i) {
        const std::string at = where + "[" + std::to_string(i) + "]";
        const std::string who = label + " " + std::to_string(i + 1);
        Json::Reader reader;
        BObjData unit;
        std::string reason;
        // An error that begins with "expected" is joined to the place by ": ", any other by ".",
        // so that it carries on the path as in "liEOData[1].lv". rfind with position 0 tests the
        // start of the text only.
        if (!reader.Read(units[i], unit)) {
            skipped.push_back(who + " skipped (" + at + (reader.error().rfind("expected", 0) == 0 ? ": " : ".") +
                              reader.error() + ")");
            continue;
        }
        if (!UnitFits(unit, taken, reason)) {
            skipped.push_back(who + " skipped (" + at + "." + reason + ")");
            continue;
        }
        // Marked only for a unit that is kept. Of two good units on slot 4 the first stays; but a
        // unit on slot 4 with level 11 is dropped without claiming it, and the next one may have
        // it.
        taken.set(static_cast<size_t>(unit.posIndex));
        out.push_back(std::move(unit));
    }
}

bool ReadDesign(std::string_view text, ConfigLvDesign& out, std::vector<std::string>& skipped,
                std::string& refusal) {
    // Tested before parsing, so an oversized text costs no parse. Exactly 1048576 bytes still
    // pass.
    if (text.size() > kMaxDesignBytes) {
        refusal = std::to_string(text.size()) + " bytes, over the cap of " + std::to_string(kMaxDesignBytes);
        return false;
    }
    std::string error;
    std::optional<Json::Value> doc = Json::Parse(text, error);
    if (!doc) {
        refusal = "not JSON: " + error;
        return false;
    }
    if (!doc->is_object()) {
        refusal = std::string("not a level design: expected an object, found ") + Json::TypeName(*doc);
        return false;
    }
    auto levels = doc->find("liLvData");
    if (levels == doc->end() || !levels->is_array()) {
        refusal = "not a level design: no liLvData list";
        return false;
    }
    ConfigLvDesign design;
    for (size_t i = 0; i < levels->size(); ++i) {
        const Json::Value& j = (*levels)[i];
        const std::string at = "liLvData[" + std::to_string(i) + "]";
        const std::string label = "level " + std::to_string(i + 1);
        // A dropped level closes the gap: if entry 1 of three is no object, entry 2 becomes index
        // 1 of the design, while its label in `skipped` remains "level 3".
        if (!j.is_object()) {
            skipped.push_back(label + " skipped (" + at + ": expected an object, found " + Json::TypeName(j) + ")");
            continue;
        }
        LvData level;
        LevelMember(j, "lv", at, label, level.lv, skipped);
        LevelMember(j, "lvInfo", at, label, level.lvInfo, skipped);
        // Stands in for a line-up the level does not have, so ReadLineUp can be called the same
        // way in both cases.
        static const Json::Value kNone;
        auto allies = j.find("liAOData");
        auto enemies = j.find("liEOData");
        ReadLineUp(allies == j.end() ? kNone : *allies, at + ".liAOData", label + ", ally", level.liAOData, skipped);
        ReadLineUp(enemies == j.end() ? kNone : *enemies, at + ".liEOData", label + ", enemy", level.liEOData,
                   skipped);
        design.liLvData.push_back(std::move(level));
    }
    // Reached by an empty list and by one whose entries were all dropped. A level that lost all
    // its units still counts as a level.
    if (design.liLvData.empty()) {
        refusal = "not a level design: liLvData: no level";
        return false;
    }
    // The caller's design is replaced only here, after the last refusal.
    out = std::move(design);
    return true;
}

bool Board(const AllyData& board, std::string& reason) {
    return LineUp(board.liAOData, "liAOData", reason);
}

bool Design(const ConfigLvDesign& design, std::string& reason) {
    if (design.liLvData.empty()) {
        reason = "liLvData: no level";
        return false;
    }
    for (size_t i = 0; i < design.liLvData.size(); ++i) {
        const LvData& level = design.liLvData[i];
        std::string at = "liLvData[" + std::to_string(i) + "]";
        if (!LineUp(level.liAOData, at + ".liAOData", reason)) return false;
        if (!LineUp(level.liEOData, at + ".liEOData", reason)) return false;
    }
    return true;
}

bool DesignText(std::string_view text, ConfigLvDesign& out, std::string& reason) {
    if (text.size() > kMaxDesignBytes) {
        reason = std::to_string(text.size()) + " bytes, over the cap of " + std::to_string(kMaxDesignBytes);
        return false;
    }
    ConfigLvDesign design;
    // Design runs only on a text that could be read, and whichever step fails has filled `reason`.
    if (!Json::FromText(text, design, reason) || !Design(design, reason)) return false;
    out = std::move(design);
    return true;
}

}  // namespace RecordCheck
