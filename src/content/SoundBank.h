#pragma once
#include <memory>

struct AudioClip;

// The game's sound effects, synthesised once, when first heard (no sample files). The noise comes
// from a private generator so that building a sound never moves the game's random sequence.
class SoundBank {
public:
    static std::shared_ptr<AudioClip> Bite();
    static std::shared_ptr<AudioClip> Shot();
    static std::shared_ptr<AudioClip> Spawn();
    static std::shared_ptr<AudioClip> Merge();
    static std::shared_ptr<AudioClip> Coin();
    static std::shared_ptr<AudioClip> Button();
    static std::shared_ptr<AudioClip> Victory();
    static std::shared_ptr<AudioClip> Defeat();
    // The two music loops, each a few bars that join end to start: a light one while the army
    // is arranged, a driving one for the fight.
    static std::shared_ptr<AudioClip> PrepareMusic();
    static std::shared_ptr<AudioClip> BattleMusic();
};
