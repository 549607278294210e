// Camera framing: backing away on tall screens, the reset at each level and the battle rise.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine_test_util.h"
#include "screens/CamFollow.h"

namespace {

// Builds a ground marker and a camera looking at it, then compares the camera's position with one
// worked out by hand: after start-up, during the rise and after the reset. Make sets the screen
// size before the build, and no frame runs before the first check, so the framing must be finished
// when EndBuild returns.
class CamFollowTest : public EngineTest {
protected:
    CamFollow* Make(int width, int height) {
        Screen::Set(width, height, 440);
        Engine::BeginBuild();
        GameObject* ground = GameObject::Create("ground");
        ground->transform.SetLocalPosition({0, 0, 2});
        GameObject* cam = GameObject::Create("cam");
        cam->transform.SetLocalPosition({0, 10, -8});
        cam->transform.LookAt({0, 0, 2});
        auto* follow = cam->AddComponent<CamFollow>();
        follow->ground = &ground->transform;
        Engine::EndBuild();
        return follow;
    }
};

}  // namespace

TEST_F(CamFollowTest, TallerScreensBackTheCameraAwayAlongItsLineToTheBoard) {
    struct Case {
        int width, height;
        float factor;
    };
    const Vec3 ground{0, 0, 2}, placed{0, 10, -8};
    // The middle case is 1.21875 times taller than 16:9, so the offset (0, 10, -10) grows to (0,
    // 12.1875, -12.1875) and the camera stands at (0, 12.1875, -10.1875). The squatter 1536x2048
    // keeps factor 1: the camera never moves closer.
    for (Case c :
         {Case{1080, 1920, 1}, Case{1080, 2340, 2340.0f / 1080.0f / 1.7777778f}, Case{1536, 2048, 1}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        Engine::Reset();
        CamFollow* f = Make(c.width, c.height);
        const Vec3 expected = ground + (placed - ground) * c.factor;
        EXPECT_NEAR(Vec3::Distance(f->transform()->position(), expected), 0, 1e-4f);
        EXPECT_EQ(f->OriginPos(), f->transform()->position());
    }
    EXPECT_NEAR(2340.0f / 1080.0f / 1.7777778f, 1.2188f, 1e-4f);
}

TEST_F(CamFollowTest, StartGameRisesTwoUnitsUpOverASecondAndResetPosReturnsAtOnce) {
    CamFollow* f = Make(1080, 1920);
    const Vec3 origin = f->transform()->position();
    // The rise follows the camera's own up, tilted 45 degrees here: two units are about 1.41 in y
    // and 1.41 in z.
    const Vec3 up = f->transform()->up();
    f->StartGame();
    Frames(25);
    const float half = Vec3::Distance(f->transform()->position(), origin);
    EXPECT_GT(half, 1.0f) << "the default ease is ahead of linear at the middle";
    EXPECT_LT(half, 2.0f);
    Frames(30);
    EXPECT_NEAR(Vec3::Distance(f->transform()->position(), origin + up * 2.0f), 0, 1e-4f);
    f->ResetPos();
    EXPECT_EQ(f->transform()->position(), origin);
}
