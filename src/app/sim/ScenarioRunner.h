// The scenario runner: reads JSON lines, one action each, drives the real game headless and
// writes one JSON line per action on its output. Same seed and same lines give the same
// output byte for byte. A line it cannot carry out gives an error line naming the line and
// the reason; the runner goes on with the next line.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/sim/SimButtons.h"
#include "app/sim/SimShop.h"
#include "engine/Json.h"

class SimArgs;

class ScenarioRunner {
public:
    // `baseFolder`: where relative file names of the script are found (the script's folder).
    ScenarioRunner(std::ostream& out, std::string baseFolder);
    ~ScenarioRunner();
    ScenarioRunner(const ScenarioRunner&) = delete;
    ScenarioRunner& operator=(const ScenarioRunner&) = delete;

    // Every line of `in`; returns the number of lines that failed.
    // A script line, its members and files are outside input: lines longer than this are
    // refused (reported, and the runner goes on).
    static constexpr size_t kMaxLineBytes = 4 << 20;

    int Run(std::istream& in);
    // One line, numbered from 1. Blank lines and lines starting with '#' print nothing.
    void RunLine(const std::string& text, int lineNumber);
    void RefuseLine(int lineNumber, const std::string& why);
    int failures() const { return failures_; }

    static const char* Help();

private:
    void Launch(const SimArgs& args, Json::Value& out);
    void Press(const SimArgs& args, Json::Value& out);
    void Tap(const SimArgs& args, Json::Value& out);
    void Scroll(const SimArgs& args, Json::Value& out);
    void Buy(const SimArgs& args, Json::Value& out);
    void Drag(const SimArgs& args, Json::Value& out);
    void Fight(const SimArgs& args, Json::Value& out);
    void RunFrames(const SimArgs& args, Json::Value& out);
    void Result(const SimArgs& args, Json::Value& out);
    void Ad(const SimArgs& args, Json::Value& out);
    void Dump(const SimArgs& args, Json::Value& out);
    // What the world pass of a window would draw now (the runner has no GL to count).
    static Json::Value RenderBudget();
    static void AddPress(const SimButtons::Pressed& pressed, Json::Value& out);
    static void AddPurchase(const SimShop::Outcome& bought, Json::Value& out);
    // What the player sees after a press: phase, balances, popups, the result screen.
    static void AddAfterPress(Json::Value& out);
    std::string ReadScriptFile(const std::string& name) const;

    std::ostream& out_;
    std::string baseFolder_;
    bool launched_ = false;
    int failures_ = 0;
    std::vector<Json::Value> events_;  // recorded during the current line
    uint64_t eventsToken_ = 0;
};
