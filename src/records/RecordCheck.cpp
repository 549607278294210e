#include "records/RecordCheck.h"

#include <bitset>

namespace RecordCheck {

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

bool LineUp(const std::vector<BObjData>& units, const std::string& where, std::string& reason) {
    std::bitset<kSlotCount> taken;
    for (size_t i = 0; i < units.size(); ++i) {
        const BObjData& u = units[i];
        std::string at = where + "[" + std::to_string(i) + "]";
        if (!Unit(u, reason)) {
            reason = at + "." + reason;
            return false;
        }
        if (taken.test(static_cast<size_t>(u.posIndex))) {
            reason = at + ".posIndex: slot " + std::to_string(u.posIndex) + " holds two units";
            return false;
        }
        taken.set(static_cast<size_t>(u.posIndex));
    }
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
    if (!Json::FromText(text, design, reason) || !Design(design, reason)) return false;
    out = std::move(design);
    return true;
}

}  // namespace RecordCheck
