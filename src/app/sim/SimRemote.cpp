/*
 * Prepares the scenario's network answer and cached tunables for launch, and afterwards reports
 * which tunables moved away from their defaults. The cache reader and the report both work from
 * the field list of RemoteConfig, where each entry pairs a name with a typed pointer into an
 * instance. Visiting that pointer selects the conversion or comparison for the field's own type,
 * so neither needs a table of tunables here. Bad input ends in a ScriptError.
 */
#include "app/sim/SimRemote.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <type_traits>

#include "app/sim/SimArgs.h"
#include "app/sim/SimHttpClient.h"
#include "records/RemoteConfig.h"

namespace {
// The shortest decimal that reads back as the same float, as a double: -0.8, not
// -0.800000011920929.
double ShortestDecimal(float v) {
    char text[32];
    // Tries more digits until the text reads back equal: 0.1f stops at one digit, 1234.5f at five.
    // Nine significant digits are enough for any finite float. NaN equals nothing, so it runs
    // through the loop and keeps the last text.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(text, nullptr) == v) break;
    }
    return std::strtod(text, nullptr);
}
}  // namespace

std::string SimRemote::ReadRemote(const Json::Value& remote) {
    if (remote.is_string()) {
        const std::string failure = remote.get<std::string>();
        // The word is passed on unchanged because SimHttpClient compares its answer with these
        // same constants.
        if (failure == SimHttpClient::kUnreachable || failure == SimHttpClient::kTimeout ||
            failure == SimHttpClient::kGarbage)
            return failure;
        throw ScriptError("\"remote\" " + Json::Dump(remote) +
                          " is no failure the runner knows (\"unreachable\", \"timeout\", \"garbage\")");
    }
    if (!remote.is_object())
        throw ScriptError(
            "\"remote\" must be a document {\"entries\": {...}} or \"unreachable\", \"timeout\", "
            "\"garbage\"");
    // The dump of an object starts with a brace, so it cannot be mistaken for one of the failure
    // words.
    return Json::Dump(remote);
}

std::vector<std::pair<std::string, PrefValue>> SimRemote::ReadCache(const Json::Value& cache) {
    if (!cache.is_object()) throw ScriptError("\"cache\" must be an object of tunable names and values");
    // This instance lends its field names and types; no cached value is written into it. It must
    // outlive `synced`, whose entries point into it.
    RemoteConfig fields;
    std::vector<RemoteConfigSDK::SyncedField> synced = fields.SyncedFields();
    std::vector<std::pair<std::string, PrefValue>> out;
    for (auto it = cache.begin(); it != cache.end(); ++it) {
        const std::string where = "\"cache." + it.key() + "\"";
        RemoteConfigSDK::SyncedField* f = fields.FindField(synced, it.key());
        if (!f) throw ScriptError("unknown tunable " + where + " (the cache holds the tunables' names)");
        const Json::Value& v = it.value();
        // The pointer serves to pick the branch by type and is not read. Each branch yields the
        // type the store will hold for that field.
        PrefValue value = std::visit(
            [&](auto* p) -> PrefValue {
                using T = std::remove_pointer_t<decltype(p)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    if (v.is_string()) return v.get<std::string>();
                    if (v.is_object()) return Json::Dump(v);  // a level design as itself
                    throw ScriptError(where + " must be a text");
                } else if constexpr (std::is_same_v<T, float>) {
                    return static_cast<float>(SimArgs::NumberValue(v, where, -1e30, 1e30));
                } else if constexpr (std::is_same_v<T, int32_t>) {
                    return static_cast<int32_t>(SimArgs::IntValue(v, where, INT32_MIN, INT32_MAX));
                } else {
                    // The remaining field type is kept as an integer: true becomes 1, false 0, and
                    // a whole number is taken as well.
                    if (v.is_boolean()) return int32_t{v.get<bool>() ? 1 : 0};
                    return static_cast<int32_t>(SimArgs::IntValue(v, where, INT32_MIN, INT32_MAX));
                }
            },
            f->field);
        out.emplace_back("rc_" + it.key(), std::move(value));
    }
    return out;
}

Json::Value SimRemote::ChangedTunables() {
    Json::Value out = Json::Value::object();
    RemoteConfig* rc = RemoteConfig::instance;
    // Before a configuration exists the answer is an empty object, the same as when nothing has
    // changed.
    if (!rc) return out;
    RemoteConfig defaults;
    std::vector<RemoteConfigSDK::SyncedField> base = defaults.SyncedFields();
    std::vector<RemoteConfigSDK::SyncedField> now = rc->SyncedFields();
    // The two lists are paired by index, which relies on SyncedFields giving the same order for
    // both instances. If the types at an index differed, std::get would throw.
    for (size_t i = 0; i < now.size() && i < base.size(); ++i) {
        Json::Value value;
        bool differs = false;
        std::visit(
            [&](auto* p) {
                using T = std::remove_pointer_t<decltype(p)>;
                const T& was = *std::get<T*>(base[i].field);
                differs = !(*p == was);
                if constexpr (std::is_same_v<T, float>)
                    value = ShortestDecimal(*p);
                else
                    value = *p;
            },
            now[i].field);
        // A field equal to its default is left out even when the server or the cache supplied that
        // value.
        if (!differs) continue;
        // A changed field with no recorded source is reported as "scene".
        auto from = rc->valueSources().find(now[i].name);
        // A level design is long: the dump names its size, the design itself is in "levels".
        const std::string name = now[i].name;
        if (value.is_string() && name == "LvDesign")
            value = std::to_string(value.get<std::string>().size()) + " characters";
        // The SDK key is a secret: never printed.
        if (value.is_string() && name == "Duz_SDKKey")
            value = "(a key of " + std::to_string(value.get<std::string>().size()) + " characters)";
        out[now[i].name] = {{"value", value},
                            {"from", from == rc->valueSources().end() ? "scene" : from->second}};
    }
    return out;
}
