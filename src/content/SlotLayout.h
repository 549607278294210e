#pragma once
#include "engine/Math.h"

// Where the fifteen ally slots and their enemy mirror images stand on the board. Everything
// that places units, tiles, colliders or the camera reads it from here.
//
// Slots 0-4, 5-9 and 10-14 are the three rows, slot 0's row facing the enemy across the middle
// line (z = 0) and slot 10's row nearest the camera. Within a row the slot number grows with x;
// slot 5 is slot 0's neighbour along z. Enemy slot i is ally slot i mirrored in the middle line.
struct SlotLayout {
    static constexpr int kColumns = 5;
    static constexpr int kRows = 3;
    static constexpr int kSlots = kColumns * kRows;
    static constexpr float kSpacingX = 1.6f;
    static constexpr float kSpacingZ = 1.6f;
    static constexpr float kFrontRowZ = 1.5f;  // distance of the front rows from the middle line
    static constexpr float kTileSize = 1.42f;  // tiles leave a gap so the grid reads
    static constexpr int kBoardLayer = 8;      // board input casts against this layer only
    static constexpr int kBoardLayerMask = 1 << kBoardLayer;

    static constexpr int Row(int slot) { return slot / kColumns; }
    static constexpr int Column(int slot) { return slot % kColumns; }
    static constexpr Vec3 AllyPosition(int slot) {
        return {(static_cast<float>(Column(slot)) - (kColumns - 1) * 0.5f) * kSpacingX, 0,
                -(kFrontRowZ + static_cast<float>(Row(slot)) * kSpacingZ)};
    }
    static constexpr Vec3 EnemyPosition(int slot) {
        Vec3 p = AllyPosition(slot);
        return {p.x, p.y, -p.z};
    }
    // The playing surface (both halves), centred on the middle line, top at y = 0.
    static constexpr float BoardWidth() { return kColumns * kSpacingX + 0.6f; }
    static constexpr float BoardDepth() {
        return 2 * (kFrontRowZ + (kRows - 1) * kSpacingZ) + kSpacingZ + 0.6f;
    }
};
