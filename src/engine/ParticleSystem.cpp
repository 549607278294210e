/*
 * Simulates short-lived particles on the CPU for the renderer to read. Play starts a burst,
 * UpdateAll steps the enabled systems that are playing or still have particles, and Step ages,
 * moves and removes particles before it decides whether to burst again or finish. In batch mode
 * bursts add nothing, but the playing state still runs its course.
 */
#include "engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/Application.h"
#include "engine/ComponentList.h"
#include "engine/GameObject.h"

ParticleSystem::ParticleSystem() {
    ComponentList<ParticleSystem>::Add(this);
}
ParticleSystem::~ParticleSystem() {
    ComponentList<ParticleSystem>::Remove(this);
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    Stop(true);
}

void ParticleSystem::Play() {
    playing_ = true;
    sinceBurst_ = 0;
    // Room for two bursts, 60 particles at the default 30, so overlapping loops seldom reallocate.
    if (particles_.capacity() < static_cast<size_t>(burstCount) * 2)
        particles_.reserve(static_cast<size_t>(burstCount) * 2);
    Burst();
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Burst() {
    // Particles feed only the picture and draw from their own generator: tools that never
    // draw skip them, and nothing else in the game can tell.
    if (Application::isBatchMode) return;
    Vec3 origin = transform()->position();
    for (int i = 0; i < burstCount; ++i) {
        Particle p;
        p.position = origin + Vec3{(rng_.Unit() - 0.5f) * emitBox.x, (rng_.Unit() - 0.5f) * emitBox.y,
                                   (rng_.Unit() - 0.5f) * emitBox.z};
        float az = rng_.Unit() * 2 * kPi;
        float tilt = rng_.Unit() * spread * kPi * 0.5f;
        // A unit vector leaning `tilt` away from straight up: spread 0.5 allows up to 45 degrees,
        // 1 up to 90.
        Vec3 dir{std::sin(tilt) * std::cos(az), std::cos(tilt), std::sin(tilt) * std::sin(az)};
        p.velocity = dir * (startSpeedMin + (startSpeedMax - startSpeedMin) * rng_.Unit());
        p.color = palette.empty() ? Color{} : palette[rng_.Below(static_cast<uint32_t>(palette.size()))];
        p.size = sizeMin + (sizeMax - sizeMin) * rng_.Unit();
        p.life = lifetimeMin + (lifetimeMax - lifetimeMin) * rng_.Unit();
        p.age = 0;
        p.spin = rng_.Unit() * 6.28f;
        particles_.push_back(p);
    }
}

void ParticleSystem::Step(float dt) {
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        // The cap keeps a long step from reversing the motion: 0.1 s keeps 85% of the speed, 1 s
        // leaves none.
        p.velocity = p.velocity * (1.0f - std::min(1.0f, 1.5f * dt));  // air drag, so confetti floats
        p.position += p.velocity * dt;
        p.spin += dt * 8;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (playing_ && loop) {
        sinceBurst_ += dt;
        if (sinceBurst_ >= loopInterval) {
            // Restarts from zero, so a step gives at most one burst, however long it was.
            sinceBurst_ = 0;
            Burst();
        }
    } else if (playing_ && particles_.empty()) {
        // An effect that doesn't loop ends itself once its last particle has expired.
        playing_ = false;
    }
}

void ParticleSystem::UpdateAll(float dt) {
    // Leftovers after Stop(false) are still stepped until they die.
    for (ParticleSystem* ps : ComponentList<ParticleSystem>::All())
        if ((ps->playing_ || !ps->particles_.empty()) && ps->isActiveAndEnabled()) ps->Step(dt);
}
