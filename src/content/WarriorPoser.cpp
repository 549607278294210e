/*
 * Turns a state name and a clip time into offsets for the soldier's joints. Each branch first
 * derives one or two weights from the time, such as a wave, a fall or a kick, and then scales its
 * moves and turns by them, which keeps the parts in step. A state name that matches no branch
 * moves nothing.
 */
#include "content/WarriorPoser.h"

#include <cmath>

#include "content/UnitClips.h"

void WarriorPoser::Pose(const std::string& state, float t, float length) {
    if (state == UnitClips::kIdle) {
        float w = Wave(t, length);
        Move(torso, {0, 0.012f * w, 0});
        Turn(torso, {-1.5f * w, 0, 0});
        Turn(head, {2 * w, 6 * Wave(t * 0.5f, length), 0});
        Turn(armL, {2 * w, 0, 0});
        Turn(armR, {2 * w, 0, 0});
        Move(weapon, {0, 0.008f * w, 0});
    } else if (state == UnitClips::kRun) {
        float p = Wave(t, length);
        Turn(legL, {-36 * p, 0, 0});
        Turn(legR, {36 * p, 0, 0});
        // The absolute value lifts the body on both leg swings, twice per wave.
        Move(rig, {0, 0.05f * std::fabs(p), 0});
        Turn(torso, {7, 5 * p, 0});
    } else if (state == UnitClips::kAttack) {
        const float shot = UnitClips::kShotTime;
        // Lean into the aim, then a sharp kick that decays before the next shot.
        float aim = Smooth(t, 0, shot);
        // Jumps to 1 at the shot, 0.3 s, and fades: about 0.11 at 0.5 s and 0.001 at the clip's
        // end at 0.9 s, so hardly any recoil is left when the loop wraps.
        float kick = t >= shot ? std::exp(-(t - shot) * 11.0f) : 0.0f;
        Turn(torso, {3 * aim - 8 * kick, 0, 0});
        Move(weapon, {0, 0.02f * kick, -0.12f * kick});
        Turn(weapon, {-20 * kick, 0, 0});
        Turn(armR, {14 * kick, 0, 0});
        Turn(armL, {10 * kick, 0, 0});
        Turn(head, {-5 * kick, 0, 0});
        Move(rig, {0, 0, -0.04f * kick});
    } else if (state == UnitClips::kDie) {
        // The fall is over at 0.55 s, before the sinking starts at 0.6 s; the rig ends at y 0.14 -
        // 0.2 = -0.06.
        float fall = Smooth(t, 0, 0.55f);
        float sink = Smooth(t, 0.6f, length);
        // Falls on its back, the rifle dropping out of its hands, then sinks a little.
        Turn(rig, {-84 * fall, 0, 0});
        Move(rig, {0, 0.14f * fall - 0.2f * sink, -0.05f * fall});
        Turn(armL, {60 * fall, 0, 0});
        Turn(armR, {50 * fall, 0, 0});
        Turn(weapon, {50 * fall, 0, 25 * fall});
        Move(weapon, {0.12f * fall, -0.1f * fall, -0.1f * fall});
        Turn(legL, {-15 * fall, 0, 0});
        Turn(head, {-12 * fall, 0, 0});
    } else if (state == UnitClips::kVictory) {
        const float air = 0.5f;
        // Half a sine: the jump peaks at 0.25 s and lands at 0.5 s. Past that the sine would turn
        // negative and push the body underground, hence the zero.
        float hop = t < air ? std::sin(kPi * t / air) : 0.0f;
        float cheer = Smooth(t, 0, 0.15f) * (1 - Smooth(t, 0.6f, length));
        Move(rig, {0, 0.5f * hop, 0});
        Turn(legL, {-30 * hop, 0, 0});
        Turn(legR, {-10 * hop, 0, 0});
        // Rifle punched up to the sky with both arms.
        Turn(weapon, {-70 * cheer, 0, 0});
        Move(weapon, {0, 0.22f * cheer, -0.18f * cheer});
        Turn(armR, {-60 * cheer, 0, 0});
        Turn(armL, {-70 * cheer, 0, 0});
        Turn(head, {-10 * cheer, 0, 0});
    }
}
