// The game scene's music: a light loop while the army is arranged and a driving one for the
// fight, both only while the sound switch is on. It follows the phase and the switch every
// frame, so neither the battle nor the settings popup has to tell it anything.
#pragma once
#include <functional>
#include <memory>

#include "engine/Audio.h"
#include "engine/Component.h"

class MusicPlayer : public Component {
public:
    enum class Track { NONE, PREPARE, BATTLE };

    // Scene data: the two loops, made on first need (a run that never draws never makes them).
    std::function<std::shared_ptr<AudioClip>()> prepareLoop;
    std::function<std::shared_ptr<AudioClip>()> battleLoop;
    float volume = 0.45f;

    // What should play now: nothing with the sound off, the battle loop during the fight, the
    // preparation loop otherwise.
    static Track Want();

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    Track playing() const { return playing_; }

private:
    Track playing_ = Track::NONE;
};
