/*
 * Turns a JSON object into typed store values, one member at a time, and throws a ScriptError at
 * the first member it cannot take. Each value goes through three steps: a one-member type wrapper
 * is opened, the type is settled from the wrapper, the key or the JSON value, and the value is
 * then checked and converted. Keys are matched by exact name, apart from two families that are a
 * prefix followed by digits.
 */
#include "app/sim/SimPrefs.h"

#include <cctype>
#include <cmath>
#include <limits>

#include "app/sim/SimArgs.h"
#include "progress/GameDefine.h"

namespace {
// At least one digit must follow the prefix: with the prefix "p_", "p_12" passes, while "p_" and
// "p_1a" do not.
bool HasNumberAfter(const std::string& key, const std::string& prefix) {
    if (key.size() <= prefix.size() || key.compare(0, prefix.size(), prefix) != 0) return false;
    // The cast matters because std::isdigit is undefined for a negative char, which a byte of
    // non-ASCII text can be.
    for (size_t i = prefix.size(); i < key.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(key[i]))) return false;
    return true;
}

std::string Where(const std::string& key) {
    return "prefs member " + Json::Dump(Json::Value(key));
}
}  // namespace

std::optional<PrefKind> SimPrefs::KnownKind(const std::string& key) {
    if (key == "coin" || key == "dinoPrice" || key == "charPrice") return PrefKind::FLOAT;
    if (key == GameDefine::ally_data) return PrefKind::TEXT;
    if (key == "lv" || key == GameDefine::is_first_opened || key == GameDefine::tutorial_step ||
        key == GameDefine::is_turn_on_sound || key == GameDefine::is_show_rate ||
        key == GameDefine::is_set_up_notification || HasNumberAfter(key, GameDefine::prefix_dino_unlock) ||
        HasNumberAfter(key, GameDefine::prefix_char_unlock))
        return PrefKind::INT;
    return std::nullopt;
}

PrefValue SimPrefs::Convert(const std::string& key, const Json::Value& given) {
    const std::string where = Where(key);
    const std::optional<PrefKind> known = KnownKind(key);
    std::optional<PrefKind> kind;
    const Json::Value* v = &given;
    if (given.is_object()) {
        if (given.size() != 1 ||
            !(given.contains("int") || given.contains("float") || given.contains("text"))) {
            // An object that is no wrapper passes for the saved board alone, whose record is
            // itself an object. A record with the single member "text" would be opened as a
            // wrapper.
            if (known != PrefKind::TEXT)
                throw ScriptError(where +
                                  ": an object must be {\"int\": n}, {\"float\": x} or {\"text\": \"...\"}");
        } else {
            kind = given.contains("int")     ? PrefKind::INT
                   : given.contains("float") ? PrefKind::FLOAT
                                             : PrefKind::TEXT;
            // The later steps look at the wrapped value: {"float": 3} leaves kind FLOAT and `v` on
            // the 3.
            v = &given.begin().value();
        }
    }
    // The key's known type comes before the JSON type. For other keys a boolean counts as an
    // integer, and null or an array is refused.
    if (!kind) {
        if (known)
            kind = known;
        else if (v->is_string())
            kind = PrefKind::TEXT;
        else if (v->is_number_integer() || v->is_number_unsigned() || v->is_boolean())
            kind = PrefKind::INT;
        else if (v->is_number_float())
            kind = PrefKind::FLOAT;
        else
            throw ScriptError(where + " must be a number or a text, not " + Json::TypeName(*v));
    }
    // Just a wrapper can cause this mismatch, since otherwise the kind was copied from the key:
    // "coin": {"int": 5} is refused although "coin": 5 is a float.
    if (known && *kind != *known)
        throw ScriptError(where + ": the game reads this key as " + PrefKindName(*known) + ", not " +
                          PrefKindName(*kind));
    switch (*kind) {
        case PrefKind::INT:
            if (v->is_boolean()) return PrefValue(static_cast<int32_t>(v->get<bool>() ? 1 : 0));
            return PrefValue(static_cast<int32_t>(SimArgs::IntValue(
                *v, where, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
        case PrefKind::FLOAT: {
            // The limits of float are applied to the double, before the narrowing cast that could
            // not represent a larger value.
            const double d = SimArgs::NumberValue(*v, where, -std::numeric_limits<float>::max(),
                                                  std::numeric_limits<float>::max());
            return PrefValue(static_cast<float>(d));
        }
        case PrefKind::TEXT:
            if (v->is_string()) return PrefValue(v->get<std::string>());
            // A saved board may be written as the record itself rather than as its text.
            if (known == PrefKind::TEXT && (v->is_object() || v->is_array()))
                return PrefValue(Json::Dump(*v));
            throw ScriptError(where + " must be a text, not " + Json::TypeName(*v));
    }
    throw ScriptError(where + ": unknown type");
}

std::vector<std::pair<std::string, PrefValue>> SimPrefs::Read(const Json::Value& prefs) {
    if (!prefs.is_object())
        throw ScriptError("\"prefs\" must be an object of key: value, not " +
                          std::string(Json::TypeName(prefs)));
    std::vector<std::pair<std::string, PrefValue>> out;
    for (auto it = prefs.begin(); it != prefs.end(); ++it)
        out.emplace_back(it.key(), Convert(it.key(), it.value()));
    return out;
}
