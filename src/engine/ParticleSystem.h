#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Random.h"

// Burst effects (confetti, merge and summon sparkles): small coloured quads with velocity,
// gravity and a lifetime, simulated in every back end (headless too) with their own random
// source so that effects never change the game's random sequence.
class ParticleSystem : public Component {
public:
    ParticleSystem();
    ~ParticleSystem() override;
    struct Particle {
        Vec3 position, velocity;
        Color color;
        float size, age, life, spin;
    };
    int burstCount = 30;
    float startSpeedMin = 2, startSpeedMax = 5;
    float lifetimeMin = 0.8f, lifetimeMax = 1.6f;
    float sizeMin = 0.08f, sizeMax = 0.16f;
    float gravity = 6;
    float spread = 0.5f;  // 0 = straight up, 1 = any direction of the upper half-sphere
    Vec3 emitBox{0.2f, 0.2f, 0.2f};
    std::vector<Color> palette{Color{1, 1, 1}};
    bool playOnEnable = false;
    bool loop = false;  // re-burst every `loopInterval` seconds while playing
    float loopInterval = 0.5f;

    void Play();
    void Stop(bool clear = true);
    bool isPlaying() const { return playing_; }
    const std::vector<Particle>& particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    static void UpdateAll(float dt);

private:
    void Burst();
    void Step(float dt);
    std::vector<Particle> particles_;
    bool playing_ = false;
    float sinceBurst_ = 0;
    Pcg32 rng_;
};
