// The sound effects player of the game scene: every effect plays once, overlapping, and only
// while the sound switch is on (the settings popup turns it). The clips are synthesised by
// the content's sound bank; the units play their own sounds under the same switch.
#pragma once
#include <memory>

#include "battle/BattleScreens.h"
#include "engine/Audio.h"
#include "engine/Component.h"

class SoundManager : public Component, public BattleSound {
public:
    static inline SoundManager* instance = nullptr;

    AudioSource* audioSource = nullptr;
    std::shared_ptr<AudioClip> btnSound;
    std::shared_ptr<AudioClip> coinSound;
    std::shared_ptr<AudioClip> victorySound;
    std::shared_ptr<AudioClip> defeatSound;

    void Awake() override {
        instance = this;
        BattleScreens::sound = this;
    }
    void OnDestroy() override;

    void PlayButton() { Play(btnSound); }
    void PlayCoin() { Play(coinSound); }
    void PlayVictory() override { Play(victorySound); }
    void PlayDefeat() override { Play(defeatSound); }

private:
    void Play(const std::shared_ptr<AudioClip>& clip);
};
