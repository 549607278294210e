// The members of one scenario line, read strictly: a member no action knows, a wrong type or a
// value out of range is a script error that names the member, so a typo never runs silently
// as a default.
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Json.h"

// A line the runner cannot carry out; the message becomes the line's "error".
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class SimArgs {
public:
    // `known`: the members the action takes besides "action".
    SimArgs(const Json::Value& line, const std::vector<const char*>& known);

    bool Has(const char* name) const;
    const Json::Value& Raw(const char* name) const;
    int64_t Int(const char* name, int64_t fallback, int64_t min, int64_t max) const;
    int64_t RequiredInt(const char* name, int64_t min, int64_t max) const;
    double Number(const char* name, double fallback, double min, double max) const;
    std::string Text(const char* name, const std::string& fallback) const;
    // One of `choices`, exactly as written.
    std::string Choice(const char* name, const std::string& fallback, const std::vector<std::string>& choices,
                       bool required = false) const;

    // Checks a value that is not a direct member (inside "screen", say); `what` names it.
    static int64_t IntValue(const Json::Value& v, const std::string& what, int64_t min, int64_t max);
    static double NumberValue(const Json::Value& v, const std::string& what, double min, double max);

private:
    const Json::Value& line_;
};
