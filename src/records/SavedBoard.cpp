#include "records/SavedBoard.h"

#include <bitset>
#include <cstdio>
#include <optional>

#include "engine/Json.h"
#include "records/RecordCheck.h"

namespace SavedBoard {

namespace {

// A record of the text: its parsed value, or the reason it could not be parsed.
struct Record {
    std::optional<Json::Value> value;
    std::string text;
    std::string error;
};

// A damaged record as a log shows it: control bytes written out, long ones cut short.
std::string Printable(std::string_view text) {
    std::string out;
    for (unsigned char ch : text.substr(0, 120)) {
        if (ch < 0x20 || ch == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02x", ch);
            out += buf;
        } else {
            out += static_cast<char>(ch);
        }
    }
    if (text.size() > 120) out += "...";
    return out;
}

// Takes one record in, or gives the line that says why it is left out.
void Take(Reading& out, std::bitset<kSlotCount>& taken, size_t index, const Record& record) {
    const std::string name = "liAOData[" + std::to_string(index) + "] ";
    BObjData unit;
    std::string reason;
    if (!record.value) {
        out.skipped.push_back(name + record.text + ": " + record.error);
        return;
    }
    const std::string shown = Json::Dump(*record.value);
    Json::Reader reader;
    if (!reader.Read(*record.value, unit)) {
        out.skipped.push_back(name + shown + ": " + reader.error());
    } else if (!RecordCheck::Unit(unit, reason)) {
        out.skipped.push_back(name + shown + ": " + reason);
    } else if (taken.test(static_cast<size_t>(unit.posIndex))) {
        out.skipped.push_back(name + shown + ": slot " + std::to_string(unit.posIndex) +
                              " already holds a unit");
    } else {
        taken.set(static_cast<size_t>(unit.posIndex));
        out.board.liAOData.push_back(std::move(unit));
    }
}

// The records of a text that does not parse: each flat {...} after the list's opening bracket,
// parsed on its own. A damaged byte then costs the record it falls in.
std::vector<Record> Salvage(std::string_view text) {
    std::vector<Record> records;
    size_t at = text.find('[');
    while (at != std::string_view::npos) {
        size_t open = text.find('{', at);
        if (open == std::string_view::npos) break;
        size_t close = text.find_first_of("{}", open + 1);
        if (close == std::string_view::npos) close = text.size();
        const bool flat = close < text.size() && text[close] == '}';
        Record record;
        record.text = std::string(text.substr(open, (flat ? close + 1 : close) - open));
        if (flat) record.value = Json::Parse(record.text, record.error);
        if (!flat) record.error = "unterminated record";
        record.text = Printable(record.text);
        records.push_back(std::move(record));
        at = flat ? close + 1 : close;
    }
    return records;
}

}  // namespace

Reading Read(std::string_view text) {
    Reading out;
    if (text.empty()) return out;
    if (text.size() > kMaxTextBytes) {
        out.unreadable = true;
        out.reason = std::to_string(text.size()) + " bytes, over the cap of " + std::to_string(kMaxTextBytes);
        return out;
    }
    std::bitset<kSlotCount> taken;
    std::string error;
    std::optional<Json::Value> parsed = Json::Parse(text, error);
    if (parsed && parsed->is_object()) {
        auto list = parsed->find("liAOData");
        if (list == parsed->end() || list->is_null()) return out;
        if (list->is_array()) {
            for (size_t i = 0; i < list->size(); ++i) Take(out, taken, i, Record{(*list)[i], {}, {}});
            return out;
        }
        error = "liAOData: expected an array, found " + std::string(Json::TypeName(*list));
    } else if (parsed) {
        error = std::string("expected an object, found ") + Json::TypeName(*parsed);
    }
    out.unreadable = true;
    out.reason = error;
    std::vector<Record> records = Salvage(text);
    for (size_t i = 0; i < records.size(); ++i) Take(out, taken, i, records[i]);
    return out;
}

}  // namespace SavedBoard
