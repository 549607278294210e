// What the scenario runner reports about the running game: the whole state as one JSON object
// (phase, result, level, balances, prices, every unit, the saved board, the HUD's texts and
// buttons, the result screen, the popups), and whether the result screen has opened.
// Read-only: nothing here changes the game.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Json.h"

class BattleObj;

class SimState {
public:
    static Json::Value Dump();
    // The level laid out, in short: phase, level index, caption, stored balance, unit counts and
    // the popups it opened.
    static void AddLevel(Json::Value& out);
    // One unit as the dump lists it: kind, level, slot, hp (and at creation), alive.
    static Json::Value Unit(const BattleObj& unit);
    // How many times the result screen has been opened since the launch (the HUD counts each
    // opening). The runner waits for it to grow.
    static int32_t ResultScreenOpens();
    // The tutorial: the stored step, the step read at the last check, what it shows and the
    // shop buttons on screen.
    static Json::Value TutorialState();
    static std::string PhaseName();
    static bool ResultScreenOpen();
    // Game seconds since the launch, counted in whole frames so the text never drifts.
    static double Seconds();
};
