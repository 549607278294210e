/*
 * Exercises coroutines and tweens by stepping the engine with hand-picked frame lengths and
 * checking what has happened after each step. Small components supply the routine bodies, which
 * record their progress in plain fields or in a log of frame numbers, so the tests can tell on
 * which frame a wait ended. Creating a routine object runs none of its body; StartCoroutine runs
 * it up to its first wait, and later ticks resume it. The last tests apply the same stepping to
 * tweens, including what happens to them when their target is destroyed.
 */
#include <functional>
#include <string>
#include <vector>

#include "engine/ObjectPool.h"
#include "engine/Tween.h"
#include "engine_test_util.h"

namespace {
struct Counter : Component {
    int ticks = 0;
    bool finished = false;
    // Counts before it waits, so n counts take n frames after the start: the last wait must end
    // before finished is set. With n of 0 it finishes without waiting.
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
    // The flag is read through the pointer at each check, so the bool must outlive the wait.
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
    // The third count came on frame 2; frame 3 only ends the last wait and lets the body run out.
    EXPECT_EQ(c->ticks, 3);
    EXPECT_TRUE(c->finished);
    EXPECT_EQ(Engine::liveRoutineCount(), 0);
}

TEST_F(Routines, SecondsUseScaledGameTime) {
    auto* c = GameObject::Create("a")->AddComponent<Counter>();
    c->StartCoroutine(c->CWait(0.25f));
    Frames(12);  // 0.24 s
    EXPECT_FALSE(c->finished);
    // Ten frames at zero scale add nothing to the 0.24 s, so the next normal frame reaches 0.26 s
    // and ends the 0.25 s wait.
    Time::timeScale = 0;
    Frames(10);
    EXPECT_FALSE(c->finished);
    Time::timeScale = 1;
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

namespace {
struct Waits : Component {
    std::vector<std::string> log;  // "name@frame" as each wait ends
    std::function<void()> onUpdate;
    void Update() override {
        if (onUpdate) onUpdate();
    }
    // Routines hold only the name pointer across their waits, so callers pass string literals.
    void Note(const char* name) { log.push_back(std::string(name) + "@" + std::to_string(Time::frameCount)); }
    Routine CSeconds(const char* name, float s) {
        co_await Seconds{s};
        Note(name);
    }
    Routine CRealtime(const char* name, float s) {
        co_await SecondsRealtime{s};
        Note(name);
    }
    Routine CNextFrame(const char* name) {
        co_await NextFrame{};
        Note(name);
    }
    Routine CUntil(const char* name, const bool* flag) {
        co_await Until{[flag] { return *flag; }};
        Note(name);
    }
    // Starts the child from inside a resumed routine, so its one-frame wait must end on the
    // following frame, not in the same pass.
    Routine CSecondsThenChild(const char* name, float s) {
        co_await Seconds{s};
        Note(name);
        StartCoroutine(CNextFrame("child"));
    }
    Routine CSecondsTwice(const char* name, float s) {
        co_await Seconds{s};
        Note(name);
        co_await Seconds{0.25f};
        Note("again");
    }
};
}  // namespace

// Frames where no routine's wait is over skip the routines; each wait still ends on its own
// frame, whether the routine was started before the frames, from an Update or by another
// routine, or waits again, while another routine waits for a long time. Quarter-second frames keep every time
// exact; game time stands still for the first four frames (real time does not).
TEST_F(Routines, EachWaitEndsOnItsFrameWhileAnotherWaitsLong) {
    // start runs once before the first frame and update runs in every Update; either may be null.
    // Both share one flag, which the condition case waits on.
    struct Case {
        const char* what;
        std::function<void(Waits&, bool& flag)> start, update;
        std::vector<std::string> log;
    };
    const std::vector<Case> cases = {
        {"real time", [](Waits& w, bool&) { w.StartCoroutine(w.CRealtime("real", 0.75f)); }, nullptr,
         {"real@3"}},
        {"game time, from an Update, twice", nullptr,
         [](Waits& w, bool&) {
             // Game time is 0.25 s at frame 5, so 0.5 s more ends at frame 7, and the second wait
             // of 0.25 s at frame 8.
             if (Time::frameCount == 5) w.StartCoroutine(w.CSecondsTwice("short", 0.5f));
         },
         {"short@7", "again@8"}},
        {"the next frame, started by a routine",
         [](Waits& w, bool&) { w.StartCoroutine(w.CSecondsThenChild("parent", 0.5f)); }, nullptr,
         {"parent@6", "child@7"}},
        {"next frame, from an Update",
         nullptr, [](Waits& w, bool&) {
             if (Time::frameCount == 6) w.StartCoroutine(w.CNextFrame("next"));
         },
         {"next@7"}},
        {"a condition", [](Waits& w, bool& flag) { w.StartCoroutine(w.CUntil("until", &flag)); },
         [](Waits&, bool& flag) { flag = Time::frameCount == 9; }, {"until@9"}},
    };
    for (const Case& c : cases) {
        Engine::Reset();
        auto* w = GameObject::Create("a")->AddComponent<Waits>();
        bool flag = false;
        w->StartCoroutine(w->CSeconds("long", 10));
        if (c.start) c.start(*w, flag);
        // Captures loop locals by reference; this holds because no frame runs between the end of a
        // pass and the Reset that clears the world.
        if (c.update) w->onUpdate = [&] { c.update(*w, flag); };
        Time::timeScale = 0;
        Frames(4, 0.25f);
        Time::timeScale = 1;
        // Stops at frame 43, one short of the long wait's end, so the log must hold only the
        // case's own entries.
        Frames(39, 0.25f);
        EXPECT_EQ(w->log, c.log) << c.what;
        // Game time at frame n is (n - 4) * 0.25 s, which reaches 10 s at frame 44.
        Frames(1, 0.25f);
        EXPECT_EQ(w->log.back(), "long@44") << c.what;
    }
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
    // Checked before any further frame: despawning ends the routine at once.
    EXPECT_EQ(Engine::liveRoutineCount(), 0);
    Frames(3);
    EXPECT_EQ(c->ticks, 4);
    EXPECT_FALSE(c->finished);
    // The same copy comes back from the pool, and routines can run on it again.
    GameObject* again = ObjectPool::Spawn("Unit", {});
    EXPECT_EQ(again, u);
    EXPECT_EQ(ObjectPool::CountTotal("Unit"), 1);
    // The counter's fields survive pooling, but finished is still false because the 100-count
    // routine was cut off, so the final check proves that this one ran.
    c->StartCoroutine(c->CCountFrames(1));
    Frames(1);
    EXPECT_TRUE(c->finished);
}

TEST_F(Routines, StartingOnAnInactiveObjectDoesNothingAndDestroyEndsThem) {
    auto* go = GameObject::Create("a");
    auto* c = go->AddComponent<Counter>();
    go->SetActive(false);
    // A returned id of 0 means nothing was started, and ticks stays 0 because not even the part
    // before the first wait ran.
    EXPECT_EQ(c->StartCoroutine(c->CCountFrames(5)), 0u);
    EXPECT_EQ(c->ticks, 0);
    go->SetActive(true);
    c->StartCoroutine(c->CCountFrames(50));
    GameObject::Destroy(go);
    // Destruction takes effect at the end of a frame, so one must pass before the count is read.
    Frames(1);
    EXPECT_EQ(Engine::liveRoutineCount(), 0);
}

TEST_F(Routines, TweenCompletesOnceAtItsTarget) {
    auto* go = GameObject::Create("a");
    int done = 0, updates = 0;
    Tween::Move(&go->transform, {10, 0, 0}, 0.1f).OnComplete([&] { ++done; }).OnUpdate([&] { ++updates; });
    // 0.04 s of 0.1 s is 40 %, where out-quad gives 1 - 0.6 * 0.6 = 0.64, or x = 6.4.
    Frames(2);
    float mid = go->transform.position().x;
    EXPECT_GT(mid, 4.0f);  // out-quad runs ahead of linear (4 at 40 %)
    EXPECT_LT(mid, 10.0f);
    Frames(10);
    EXPECT_EQ(done, 1);
    // 0.1 s at 0.02 s a frame makes five updates; the seven frames left over add none.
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
    Frames(1);
    // Passing true jumps to the end value and runs OnComplete within the call, without waiting for
    // a frame.
    hb.Kill(true);
    EXPECT_EQ(done, 1);  // only b's, at once, at its end value
    EXPECT_EQ(b->transform.localPosition(), (Vec3{0, 5, 0}));
    EXPECT_FALSE(hb.IsActive());
    hb.Kill(true);  // a stale handle is harmless
    EXPECT_EQ(done, 1);
}
