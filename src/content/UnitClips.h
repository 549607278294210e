#pragma once
#include <string>

class Animator;

// The clips of the unit figures: names the battle plays, real lengths the posers draw, and
// the moment of the bite or shot as the clip's "Attack" event.
class UnitClips {
public:
    static inline const std::string kIdle = "Idle";
    static inline const std::string kRun = "Run";
    static inline const std::string kAttack = "Attack";
    static inline const std::string kDie = "Die";
    static inline const std::string kVictory = "Victory";
    static inline const std::string kAttackEvent = "Attack";

    // A dinosaur's bite: wind-up, lunge, the jaws close at kDinoBiteTime, recovery. It plays
    // once per attack; the battle restarts it every 1.25 s while the target is in reach.
    static constexpr float kDinoAttackLength = 0.8f;
    static constexpr float kDinoBiteTime = 0.42f;
    // A warrior's shot: aim, fire at kShotTime with recoil, settle. It loops for the whole
    // battle, one shot per loop.
    static constexpr float kShotLength = 0.9f;
    static constexpr float kShotTime = 0.3f;

    static constexpr float kIdleLength = 1.6f;
    static constexpr float kRunLength = 0.45f;
    static constexpr float kDieLength = 1.1f;
    static constexpr float kVictoryLength = 0.75f;

    static void AddDinoStates(Animator& anim);
    static void AddWarriorStates(Animator& anim);
};
