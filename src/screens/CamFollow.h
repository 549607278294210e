// Frames the battle camera: on screens taller than 16:9 it backs away from the board along its
// line of sight so the board still fits, returns to that framing at every level and rises
// when a battle starts.
#pragma once
#include "battle/BattleScreens.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Transform.h"

class CamFollow : public Component, public BattleCamera {
public:
    Transform* ground = nullptr;  // the point of the board the camera is framed on

    void Awake() override;  // ratio adjustment, then originPos
    void ResetPos() override;
    void StartGame() override;  // 2 units up its own up direction over 1 s
    void UpdateCamPosByScreenRatio();

    Vec3 OriginPos() const { return originPos; }

private:
    float ratioDefault = 1.7777778f;
    Vec3 originPos;
};
