// Drags on the board through the real pointer path: the slots are projected with the game
// camera to screen pixels, and a press, a few moves and a release are queued with a frame
// after each, so the board input sees exactly what a finger would give it.
#pragma once
#include <cstdint>

#include "engine/Math.h"

class SimPointer {
public:
    // Where the drag ends. UNIT: the finger stops where the lifted unit is seen over the
    // target slot's centre - what a player aims for, since the drop slot is the one seen
    // behind the unit. FINGER: the finger stops on the target slot's centre itself.
    enum class Aim { UNIT, FINGER };

    struct Path {
        Vec2 press;
        Vec2 release;
    };

    // The screen points of a drag from one ally slot to another (no frames run).
    static Path Plan(int32_t from, int32_t to, Aim aim);
    // Press, `moves` moves, release; one frame after each event. Returns the frames run.
    static int32_t Drag(int32_t from, int32_t to, int32_t moves, Aim aim);

private:
    static Vec2 ToScreen(Vec3 world);
    static Vec3 BoardPointUnder(Vec2 screen, Vec3 fallback);
};
