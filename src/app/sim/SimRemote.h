// The launch members "remote" (what the configuration server answers) and "cache" (the "rc_"
// values a previous launch left), and the dump of the tunables that differ from their
// built-in defaults with where each value came from.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "engine/Prefs.h"

class SimRemote {
public:
    // A document object ({"entries": {...}}) is served as it is; "unreachable", "timeout" and
    // "garbage" are the failures. Returns the text SimHttpClient answers with.
    static std::string ReadRemote(const Json::Value& remote);
    // {"StartCoin": 777, "LvDesign": {...}}: tunable names, each value in its field's type.
    static std::vector<std::pair<std::string, PrefValue>> ReadCache(const Json::Value& cache);
    // {"StartCoin": {"value": 777, "from": "server"}, ...}: "server", "cache" or "scene".
    static Json::Value ChangedTunables();
};
