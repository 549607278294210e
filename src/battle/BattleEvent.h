// The player's touches on the board: press on an ally unit to lift it, drag it, release it to
// move it to an empty slot, to merge it with an equal unit (same kind and level, below 10) or
// to put it back. The drop slot is the one seen behind the lifted unit from the camera. Rays
// meet only layer 8 (the board surface); a ray that meets nothing gives the origin as board
// point, so the board should keep the origin outside every slot.
#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"

class BattleObj;

class BattleEvent : public Component {
public:
    static constexpr int kBoardLayerMask = 1 << 8;

    BattleObj* currBObj = nullptr;  // the unit lifted by the last press; not cleared on release

    void Update() override { GameInput(); }
    void GameInput();
    int32_t GetAllyPos(Vec3 pos);  // the first slot whose rectangle holds pos (borders included), or -1
    bool CheckEmptyAllyPos(int32_t allyIndex);
    bool CheckSameObj(int32_t allyIndex);
    void UpdatePointSelect();
    void UpgradeLv(BattleObj* startObj, BattleObj* endObj);

private:
    Vec3 PointerBoardPoint() const;
    Vec3 DropBoardPoint() const;
    Vec3 prevMousePos;
};
