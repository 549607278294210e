/*
 * Reads typed values out of one scenario line. The constructor refuses stray members first; the
 * readers then go through Has and Raw to shared checks, and a failed check is thrown as a
 * ScriptError. The object holds only a reference to the line, so the line must outlive it.
 */
#include "app/sim/SimArgs.h"

#include <cmath>

namespace {
std::string Quoted(const std::string& s) {
    return Json::Dump(Json::Value(s));
}
}  // namespace

SimArgs::SimArgs(const Json::Value& line, const std::vector<const char*>& known) : line_(line) {
    // Stops at the first member that is neither "action" nor known, and lists the allowed ones so
    // that a typo is easy to correct. Null members are checked too, although the readers treat
    // them as absent.
    for (auto it = line.begin(); it != line.end(); ++it) {
        if (it.key() == "action") continue;
        bool found = false;
        for (const char* k : known) found = found || it.key() == k;
        if (found) continue;
        std::string list;
        for (const char* k : known) list += (list.empty() ? "" : ", ") + std::string(k);
        throw ScriptError(
            "unknown member " + Quoted(it.key()) +
            (list.empty() ? " (this action takes none)" : " (this action takes: " + list + ")"));
    }
}

// A member written as null counts as absent: the optional readers then return their fallback and
// RequiredInt reports it missing.
bool SimArgs::Has(const char* name) const {
    auto it = line_.find(name);
    return it != line_.end() && !it->is_null();
}

const Json::Value& SimArgs::Raw(const char* name) const {
    return line_.at(name);
}

int64_t SimArgs::IntValue(const Json::Value& v, const std::string& what, int64_t min, int64_t max) {
    double d = 0;
    if (v.is_number_integer() || v.is_number_unsigned()) {
        // Tested before the conversion: 18446744073709551615 read as int64_t would turn into -1
        // and could pass a range that includes it.
        if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(INT64_MAX))
            throw ScriptError(what + " " + v.dump() + " is out of range " + std::to_string(min) + ".." +
                              std::to_string(max));
        const int64_t i = v.get<int64_t>();
        if (i < min || i > max)
            throw ScriptError(what + " " + v.dump() + " is out of range " + std::to_string(min) + ".." +
                              std::to_string(max));
        return i;
    }
    if (v.is_number_float()) d = v.get<double>();
    // A float with no fraction is accepted, so 3.0 gives 3 while 3.5 is refused. A value that is
    // no number at all ends here as well.
    if (!v.is_number_float() || std::trunc(d) != d)
        throw ScriptError(what + " must be a whole number, not " + Json::Dump(v));
    if (d < static_cast<double>(min) || d > static_cast<double>(max))
        throw ScriptError(what + " " + v.dump() + " is out of range " + std::to_string(min) + ".." +
                          std::to_string(max));
    return static_cast<int64_t>(d);
}

double SimArgs::NumberValue(const Json::Value& v, const std::string& what, double min, double max) {
    if (!v.is_number()) throw ScriptError(what + " must be a number, not " + Json::Dump(v));
    const double d = v.get<double>();
    // Written as a negated test so that NaN, which fails both comparisons, is refused.
    if (!(d >= min && d <= max))
        throw ScriptError(what + " " + v.dump() + " is out of range " + Json::Dump(Json::Value(min)) + ".." +
                          Json::Dump(Json::Value(max)));
    return d;
}

// The fallback is returned without a range check, so a caller may pass one outside min..max to
// tell that the member was left out.
int64_t SimArgs::Int(const char* name, int64_t fallback, int64_t min, int64_t max) const {
    return Has(name) ? IntValue(Raw(name), Quoted(name), min, max) : fallback;
}

int64_t SimArgs::RequiredInt(const char* name, int64_t min, int64_t max) const {
    if (!Has(name)) throw ScriptError("missing member " + Quoted(name));
    return IntValue(Raw(name), Quoted(name), min, max);
}

double SimArgs::Number(const char* name, double fallback, double min, double max) const {
    return Has(name) ? NumberValue(Raw(name), Quoted(name), min, max) : fallback;
}

std::string SimArgs::Text(const char* name, const std::string& fallback) const {
    if (!Has(name)) return fallback;
    const Json::Value& v = Raw(name);
    if (!v.is_string()) throw ScriptError(Quoted(name) + " must be a text, not " + Json::Dump(v));
    return v.get<std::string>();
}

std::string SimArgs::Choice(const char* name, const std::string& fallback,
                            const std::vector<std::string>& choices, bool required) const {
    if (required && !Has(name)) throw ScriptError("missing member " + Quoted(name));
    // The fallback passes through the same check: with choices "a" and "b" and fallback "", an
    // optional member left out is an error.
    const std::string value = Text(name, fallback);
    for (const std::string& c : choices)
        if (c == value) return value;
    std::string list;
    for (const std::string& c : choices) list += (list.empty() ? "" : ", ") + Quoted(c);
    throw ScriptError(Quoted(name) + " must be one of " + list + ", not " + Quoted(value));
}
