// The battle camera on every phone shape: the whole board, both outer columns, and the hp bars
// of units standing there, inside the picture.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/CombatUnit.h"
#include "battle_fixture.h"
#include "content/BattleScene.h"
#include "content/SlotLayout.h"
#include "engine/Camera.h"
#include "engine/SceneManager.h"

namespace {

using battle_test::BattleDriver;

class CameraFramingTest : public ::testing::Test, public BattleDriver {
protected:
    void TearDown() override {
        Engine::Reset();
        prefs.reset();
    }
    std::unique_ptr<ScopedMemoryPrefs> prefs;
};

TEST_F(CameraFramingTest, TheWholeBoardAndTheOuterHpBarsAreOnEveryScreen) {
    struct Shape {
        const char* name;
        int width, height;
    } shapes[] = {
        {"390 x 844 phone", 390, 844},   {"1080 x 2340 phone", 1080, 2340}, {"540 x 1170 window", 540, 1170},
        {"16:9 phone", 1080, 1920},      {"tall phone", 1080, 2400},        {"tablet", 1536, 2048},
        {"rounded corners", 1440, 3120},
    };
    // The frame's outer corners (the playing surface and a 0.35 rim all round).
    const float halfX = SlotLayout::BoardWidth() * 0.5f + 0.35f,
                halfZ = SlotLayout::BoardDepth() * 0.5f + 0.35f;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        Engine::Reset();
        prefs = std::make_unique<ScopedMemoryPrefs>();
        Screen::Set(shape.width, shape.height, 440);
        BattleScene::Register();
        SceneManager::LoadScene(BattleScene::kSceneName);
        Frames(2);
        // Units of the top level on all four outer slots of both sides.
        std::vector<Vec3> hpBars;
        for (int slot : {0, 4, 10, 14})
            for (ObjType side : {ObjType::ALLY, ObjType::ENEMY}) {
                BattleObj* unit = bm().SpawnBattleObj("DINOSAUR", slot, side, 10);
                ASSERT_NE(unit, nullptr);
                auto* combat = dynamic_cast<CombatUnit*>(unit);
                ASSERT_TRUE(combat && combat->hpObj);
                hpBars.push_back(combat->hpObj->transform.position());
            }
        Frames(1);
        // Each hp bar's outer end (half a bar, 0.5 world units, from its centre) and each corner.
        std::vector<Vec3> points;
        for (const Vec3& bar : hpBars) points.push_back(bar + Vec3{bar.x < 0 ? -0.5f : 0.5f, 0, 0});
        for (float x : {-halfX, halfX})
            for (float z : {-halfZ, halfZ}) points.push_back({x, 0, z});
        Camera* cam = Camera::main();
        ASSERT_NE(cam, nullptr);
        for (const Vec3& p : points) {
            const Vec3 s = cam->WorldToScreenPoint(p);
            const Vec3 edge = s;
            EXPECT_GT(s.z, 0);
            EXPECT_GE(std::min(s.x, edge.x), 0) << p.x << "," << p.y << "," << p.z;
            EXPECT_LE(std::max(s.x, edge.x), shape.width) << p.x << "," << p.y << "," << p.z;
            EXPECT_GE(s.y, 0);
            EXPECT_LE(s.y, shape.height);
        }
    }
}

}  // namespace
