/*
 * Turns a clip name and a clip time into joint offsets for a four-legged figure, one branch per
 * clip. Each branch first reduces the time to a few scalar curves, then scales those into Move and
 * Turn calls, which add to the rest pose that FigurePoser::LateUpdate has just restored. Nothing
 * is remembered between calls, so a clip can be posed at any time in any order. A state without a
 * branch leaves the figure at rest.
 */
#include "content/DinoPoser.h"

#include <cmath>

#include "content/UnitClips.h"

void DinoPoser::Pose(const std::string& state, float t, float length) {
    if (state == UnitClips::kIdle) {
        float w = Wave(t, length);
        Move(body, {0, 0.018f * w, 0});
        Turn(head, {-3 * w, 4 * Wave(t * 0.5f, length), 0});
        Turn(jaw, {5 + 4 * w, 0, 0});
        // The 0.3 second lead keeps the tail out of step with its tip, so the swing seems to
        // travel along it.
        Turn(tail, {0, 10 * Wave(t + 0.3f, length), 0});
        Turn(tailTip, {0, 14 * Wave(t, length), 0});
    } else if (state == UnitClips::kRun) {
        float p = Wave(t, length);
        // The absolute value gives two rises per stride, one for each diagonal pair's swing.
        float bob = std::fabs(p);
        // Diagonal pairs move together, as a trotting animal's legs do.
        Turn(legs[0], {-38 * p, 0, 0});
        Turn(legs[3], {-38 * p, 0, 0});
        Turn(legs[1], {38 * p, 0, 0});
        Turn(legs[2], {38 * p, 0, 0});
        Move(rig, {0, 0.07f * bob, 0});
        Turn(body, {4 * Wave(t, length * 0.5f), 0, 0});
        Turn(head, {-8 + 5 * Wave(t, length * 0.5f), 0, 0});
        Turn(jaw, {12, 0, 0});
        Turn(tail, {-6, 14 * p, 0});
        Turn(tailTip, {0, 18 * p, 0});
    } else if (state == UnitClips::kAttack) {
        const float bite = UnitClips::kDinoBiteTime;
        // windUp stays at 1 once reached, so the lunge terms below must first cancel it. Along z
        // the rig goes from 0 back to -0.12, then to -0.12 + 0.42 = 0.30 exactly at the bite, and
        // settle brings it home by the end of the clip.
        float windUp = Smooth(t, 0, bite - 0.14f);
        float lunge = Smooth(t, bite - 0.14f, bite);
        float settle = 1 - Smooth(t, bite + 0.1f, length);
        Move(rig, {0, 0.05f * lunge * settle, (-0.12f * windUp + 0.42f * lunge) * settle});
        Turn(body, {(-8 * windUp + 12 * lunge) * settle, 0, 0});
        Turn(head, {(-24 * windUp + 34 * lunge) * settle, 0, 0});
        // Wide open on the wind-up, snapped shut at the bite.
        Turn(jaw, {(46 * windUp - 46 * lunge) * settle + 4, 0, 0});
        Turn(tail, {18 * windUp * settle, 0, 0});
        Turn(legs[0], {-15 * lunge * settle, 0, 0});
        Turn(legs[1], {-15 * lunge * settle, 0, 0});
        Turn(legs[2], {20 * lunge * settle, 0, 0});
        Turn(legs[3], {20 * lunge * settle, 0, 0});
    } else if (state == UnitClips::kDie) {
        float fall = Smooth(t, 0, 0.5f);
        // Sinking starts 0.05 seconds after the fall has ended, and lowers the rig from 0.36 to
        // 0.14.
        float sink = Smooth(t, 0.55f, length);
        // Topple onto the left side: the roll is about the feet, so lift the body to rest on
        // its flank, then let it sink into the ground a little.
        Turn(rig, {0, 0, 88 * fall});
        Move(rig, {0.28f * fall, 0.36f * fall - 0.22f * sink, 0});
        Turn(head, {14 * fall, 0, 0});
        Turn(jaw, {28 * fall, 0, 0});
        Turn(tail, {-10 * fall, 0, 0});
        for (int i = 0; i < 4; ++i) Turn(legs[i], {(i < 2 ? -22 : 22) * fall, 0, 0});
    } else if (state == UnitClips::kVictory) {
        const float air = 0.55f;
        float hop = t < air ? std::sin(kPi * t / air) : 0.0f;
        // Once the hop is over, the rest of the clip is one shallow dip, 0.04 deep at its middle.
        float land = t >= air ? std::sin(kPi * Ramp(t, air, length)) : 0.0f;
        Move(rig, {0, 0.55f * hop - 0.04f * land, 0});
        Turn(legs[0], {-30 * hop, 0, 0});
        Turn(legs[1], {-30 * hop, 0, 0});
        Turn(legs[2], {30 * hop, 0, 0});
        Turn(legs[3], {30 * hop, 0, 0});
        Turn(head, {-26 * hop, 0, 0});
        Turn(jaw, {12 + 30 * hop, 0, 0});
        Turn(tail, {24 * hop, 20 * Wave(t, length), 0});
    }
}
