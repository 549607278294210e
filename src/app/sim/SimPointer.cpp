#include "app/sim/SimPointer.h"

#include "app/sim/SimGame.h"
#include "battle/BattleEvent.h"
#include "battle/BattleManager.h"
#include "battle/BattleObj.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "records/RemoteConfig.h"

namespace {
Camera& GameCamera() {
    BattleManager& bm = *BattleManager::instance;
    return bm.cam ? *bm.cam : *Camera::main();
}
}  // namespace

Vec2 SimPointer::ToScreen(Vec3 world) {
    Vec3 s = GameCamera().WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vec3 SimPointer::BoardPointUnder(Vec2 screen, Vec3 fallback) {
    RaycastHit hit;
    if (Physics::Raycast(GameCamera().ScreenPointToRay({screen.x, screen.y, 0}), hit, Physics::kInfinity,
                         BattleEvent::kBoardLayerMask))
        return hit.point;
    return fallback;
}

SimPointer::Path SimPointer::Plan(int32_t from, int32_t to, Aim aim) {
    BattleManager& bm = *BattleManager::instance;
    const Vec3 a = bm.liAllyPos[static_cast<size_t>(from)]->position();
    const Vec3 b = bm.liAllyPos[static_cast<size_t>(to)]->position();
    Path path;
    path.press = ToScreen(a);
    if (aim == Aim::FINGER) {
        path.release = ToScreen(b);
        return path;
    }
    // The board input lifts the unit to (x, YSelected, z + ZSelected) and then moves it by the
    // finger's movement on the board, so the finger's end point is the lifted unit's wanted
    // place shifted back by the lift. Wanted: on the line from the camera to the target slot's
    // board point, at the lifted height, so that the drop ray meets the slot's centre.
    const Vec3 start = BoardPointUnder(path.press, a);
    const BattleObj* held = bm.liAllyPosObj[static_cast<size_t>(from)];
    const Vec3 u0 = held ? held->transform()->position() : a;
    const RemoteConfig& tunables = *RemoteConfig::instance;
    const Vec3 lifted{u0.x, tunables.YSelected, u0.z + tunables.ZSelected};
    const Vec3 eye = GameCamera().transform()->position();
    const Vec3 target{b.x, start.y, b.z};
    const float t = (eye.y - lifted.y) / (eye.y - target.y);
    const Vec3 wanted = eye + (target - eye) * t;
    path.release = ToScreen(start + (wanted - lifted));
    return path;
}

int32_t SimPointer::Drag(int32_t from, int32_t to, int32_t moves, Aim aim) {
    const Path path = Plan(from, to, aim);
    int32_t frames = 0;
    auto event = [&frames](Input::EventType type, Vec2 p) {
        Input::QueuePointer(type, p.x, p.y);
        SimGame::Frames(1);
        ++frames;
    };
    event(Input::EventType::Down, path.press);
    for (int32_t i = 1; i <= moves; ++i) {
        const float f = static_cast<float>(i) / static_cast<float>(moves);
        event(Input::EventType::Move, path.press + (path.release - path.press) * f);
    }
    event(Input::EventType::Up, path.release);
    return frames;
}
