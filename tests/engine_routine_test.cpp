/*
 * Steps coroutines and tweens frame by frame and checks when they advance, finish or are dropped.
 * Counter's routines wait for frames, game time or a condition, and its two fields show how far
 * they got. Routines are started through their component and end with it when it is destroyed or
 * returned to the pool. The tween tests count callbacks and read the target's transform.
 */
#include <vector>

#include "engine/ObjectPool.h"
#include "engine/Tween.h"
#include "engine_test_util.h"

namespace {
struct Counter : Component {
    int ticks = 0;
    bool finished = false;
    // Counts before each wait, so the first tick happens on starting and the end comes n frames
    // later. With n = 3, ticks is 1 at once, 2 and 3 after two frames, and finished is set in the
    // third.
    Routine CCountFrames(int n) {
        for (int i = 0; i < n; ++i) {
            ++ticks;
            co_await NextFrame{};
        }
        finished = true;
    }
    Routine CWait(float s) {
        co_await Seconds{s};
        finished = true;
    }
    // The condition keeps the pointer and reads through it at each check, so the flag must outlive
    // the wait.
    Routine CUntil(const bool* flag) {
        co_await Until{[flag] { return *flag; }};
        finished = true;
    }
};

class Routines : public EngineTest {};
}  // namespace

TEST_F(Routines, RunAtOnceToTheFirstWaitThenOncePerFrame) {
    auto* c = GameObject::Create("a")->AddComponent<Counter>();
    c->StartCoroutine(c->CCountFrames(3));
    EXPECT_EQ(c->ticks, 1);
    Frames(1);
    EXPECT_EQ(c->ticks, 2);
    Frames(2);
    EXPECT_EQ(c->ticks, 3);
    EXPECT_TRUE(c->finished);
    EXPECT_EQ(Engine::liveRoutineCount(), 0);
}

TEST_F(Routines, SecondsUseScaledGameTime) {
    auto* c = GameObject::Create("a")->AddComponent<Counter>();
    c->StartCoroutine(c->CWait(0.25f));
    Frames(12);  // 0.24 s
    EXPECT_FALSE(c->finished);
    Time::timeScale = 0;
    Frames(10);
    EXPECT_FALSE(c->finished);
    Time::timeScale = 1;
    // Twelve frames gave 0.24 s and the ten at scale zero added nothing; this one brings 0.26,
    // past 0.25.
    Frames(1);
    EXPECT_TRUE(c->finished);
}

TEST_F(Routines, UntilResumesWhenTheConditionHolds) {
    bool flag = false;
    auto* c = GameObject::Create("a")->AddComponent<Counter>();
    c->StartCoroutine(c->CUntil(&flag));
    Frames(5);
    EXPECT_FALSE(c->finished);
    flag = true;
    Frames(1);
    EXPECT_TRUE(c->finished);
}

TEST_F(Routines, EndWhenAPooledOwnerGoesBackToThePool) {
    ObjectPool::Register("Unit", [] {
        auto* go = GameObject::Create("Unit", nullptr, false);
        go->AddComponent<Counter>();
        return go;
    });
    GameObject* u = ObjectPool::Spawn("Unit", {1, 2, 3});
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->transform.position(), (Vec3{1, 2, 3}));
    auto* c = u->GetComponent<Counter>();
    c->StartCoroutine(c->CCountFrames(100));
    Frames(3);
    EXPECT_EQ(c->ticks, 4);
    ObjectPool::Despawn(u);
    // Read before any frame runs: despawning ends the routine itself, without waiting for a tick.
    EXPECT_EQ(Engine::liveRoutineCount(), 0);
    Frames(3);
    EXPECT_EQ(c->ticks, 4);
    EXPECT_FALSE(c->finished);
    // The same copy comes back from the pool, and routines can run on it again.
    GameObject* again = ObjectPool::Spawn("Unit", {});
    EXPECT_EQ(again, u);
    // Still one copy in total, so the second spawn reused the first and the component pointer c
    // remains good.
    EXPECT_EQ(ObjectPool::CountTotal("Unit"), 1);
    c->StartCoroutine(c->CCountFrames(1));
    Frames(1);
    EXPECT_TRUE(c->finished);
}

TEST_F(Routines, StartingOnAnInactiveObjectDoesNothingAndDestroyEndsThem) {
    auto* go = GameObject::Create("a");
    auto* c = go->AddComponent<Counter>();
    go->SetActive(false);
    // A refused start returns 0, and ticks stays at 0 because calling the routine function does
    // not run its body.
    EXPECT_EQ(c->StartCoroutine(c->CCountFrames(5)), 0u);
    EXPECT_EQ(c->ticks, 0);
    go->SetActive(true);
    c->StartCoroutine(c->CCountFrames(50));
    GameObject::Destroy(go);
    Frames(1);
    EXPECT_EQ(Engine::liveRoutineCount(), 0);
}

TEST_F(Routines, TweenCompletesOnceAtItsTarget) {
    auto* go = GameObject::Create("a");
    int done = 0, updates = 0;
    Tween::Move(&go->transform, {10, 0, 0}, 0.1f).OnComplete([&] { ++done; }).OnUpdate([&] { ++updates; });
    // Two of five frames are 40 % of the time; out-quad gives 1 - 0.6 * 0.6 = 0.64, so x is about
    // 6.4.
    Frames(2);
    float mid = go->transform.position().x;
    EXPECT_GT(mid, 4.0f);  // out-quad runs ahead of linear (4 at 40 %)
    EXPECT_LT(mid, 10.0f);
    Frames(10);
    EXPECT_EQ(done, 1);
    // 0.1 s at 0.02 s a frame makes five updates, and the frames after completion add none.
    EXPECT_EQ(updates, 5);
    EXPECT_EQ(go->transform.position(), (Vec3{10, 0, 0}));
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(Routines, TweensDieWithTheirTargetAndKillCanComplete) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    int done = 0;
    Tween::Scale(&a->transform, 2.0f, 1.0f).OnComplete([&] { ++done; });
    TweenHandle hb = Tween::LocalMove(&b->transform, {0, 5, 0}, 1.0f).OnComplete([&] { ++done; });
    GameObject::Destroy(a);
    // One frame of a 1 s tween cannot finish it, so any completion counted below comes from Kill.
    Frames(1);
    hb.Kill(true);
    EXPECT_EQ(done, 1);  // only b's, at once, at its end value
    EXPECT_EQ(b->transform.localPosition(), (Vec3{0, 5, 0}));
    EXPECT_FALSE(hb.IsActive());
    hb.Kill(true);  // a stale handle is harmless
    EXPECT_EQ(done, 1);
}
