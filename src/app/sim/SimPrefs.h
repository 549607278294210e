// The "prefs" member of a launch line: the values the fresh store holds before the game starts.
// The progress store's keys have fixed types (the balance and prices are floats, the level and
// flags integers, the saved board text), so a value for one of them is taken in that type when
// it can be ("coin": 1000 is the float 1000) and refused when it cannot. Other keys take the
// JSON type: a whole number is an integer, any other number a float, a text a text; the forms
// {"int": n}, {"float": x} and {"text": "..."} say the type outright.
#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Json.h"
#include "engine/Prefs.h"

class SimPrefs {
public:
    static std::vector<std::pair<std::string, PrefValue>> Read(const Json::Value& prefs);
    // The type the game reads the key with, when the key is one of the progress store's.
    static std::optional<PrefKind> KnownKind(const std::string& key);

private:
    static PrefValue Convert(const std::string& key, const Json::Value& v);
};
