// The studio's reference player for the balance report: plays the real game headless from a
// fresh install, level after level, the way a careful free player does. It buys with coins
// only (or, as the second profile, also takes every rewarded advertisement), merges whenever two
// twins stand on the board, puts dinosaurs in front and warriors behind, presses fight, and
// declines (or claims) the bonus. Every press and drag goes through the real pointer and UI.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "records/AllyData.h"

struct ReferencePlay {
    // One level as one seed played it.
    struct Level {
        int32_t index = 0;
        int32_t tries = 0;  // battles fought on it
        bool passed = false;
        float firstBattleSeconds = 0;
        float battleSeconds = 0;             // all its battles
        float balanceBefore = 0;             // stored balance at its first lay-out
        float balanceAfter = 0;              // stored balance once passed, before the next level's prices
        float dinoPrice = 0, charPrice = 0;  // offered at its first lay-out
        int32_t bought = 0;                  // units bought for coins, all tries
        int32_t adUnits = 0;                 // units taken for an advertisement
        int32_t bestUnit = 0;                // highest unit level of the army at the last fight
        int32_t armyUnits = 0;
        double armyHp = 0, armyAtk = 0, enemyHp = 0, enemyAtk = 0;  // at the last fight
        int32_t tutorialStep = 0;          // stored step at the last fight (it softens early bites)
        AllyData board;                    // the army at the last fight
        std::optional<bool> halfArmyWins;  // the walk-over probe, when run
    };
    std::vector<Level> levels;
    std::string stop;  // why the run ended early (stuck, an error), empty when it went through
};

struct ReferencePlayerOptions {
    uint64_t seed = 1;
    int32_t levels = 60;
    bool watchAds = false;
    int32_t maxTries = 30;
    bool probe = false;                   // also fight every passed level with half of the army
    std::optional<std::string> lvDesign;  // none: the packed design
};

class ReferencePlayer {
public:
    static ReferencePlay Play(const ReferencePlayerOptions& options);
};
