// The frame loop calls FixedUpdate, Update and LateUpdate only on classes that override them;
// a class whose override the check cannot see (protected, private, or inherited through an
// intermediate base) must still be called, in creation order.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine_test_util.h"

namespace {
std::vector<std::string> calls;

struct Public : Component {
    std::string tag;
    void FixedUpdate() override { calls.push_back(tag + ".fixed"); }
    void LateUpdate() override { calls.push_back(tag + ".late"); }
};
struct Hidden : Component {
    std::string tag;

protected:
    void Update() override { calls.push_back(tag + ".update"); }
};
struct Inherited : Public {};
struct Silent : Component {};

using FrameHooks = EngineTest;

TEST_F(FrameHooks, OnlyOverridersAreCalledAndNoneIsMissed) {
    static_assert(Component::FrameHooksOf<Silent>() == 0);
    static_assert(Component::FrameHooksOf<Public>() ==
                  ((1 << Component::FIXED_UPDATE) | (1 << Component::LATE_UPDATE)));
    static_assert(Component::FrameHooksOf<Inherited>() == Component::FrameHooksOf<Public>());
    static_assert(Component::FrameHooksOf<Hidden>() & (1 << Component::UPDATE));

    calls.clear();
    GameObject* o = GameObject::Create("o");
    o->AddComponent<Public>()->tag = "a";
    o->AddComponent<Hidden>()->tag = "b";
    o->AddComponent<Silent>();
    o->AddComponent<Inherited>()->tag = "c";
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.fixed", "c.fixed", "b.update", "a.late", "c.late"}));

    // A destroyed component leaves the lists; one added later joins at the end.
    GameObject* p = GameObject::Create("p");
    p->AddComponent<Public>()->tag = "d";
    GameObject::Destroy(o);
    Frames(1);
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"d.fixed", "d.late"}));
}
}  // namespace

namespace {
// Does what it is told the first time the walk reaches it.
struct Actor : Component {
    std::string tag;
    std::function<void()> once;
    void FixedUpdate() override {
        calls.push_back(tag);
        if (auto f = std::exchange(once, nullptr)) f();
    }
};

Actor* MakeActor(const std::string& tag) {
    auto* a = GameObject::Create(tag)->AddComponent<Actor>();
    a->tag = tag;
    return a;
}
}  // namespace

// The walk visits what is live when it gets there, in creation order, whatever the visited
// ones switch on or off on the way: ahead of the walk a change counts at once, behind it (the
// one being visited included) only from the next frame, and what is created during the walk
// waits for the next frame.
TEST_F(FrameHooks, AWalkSeesChangesAheadOfItAndNotBehindIt) {
    calls.clear();
    Actor* p = MakeActor("p");
    Actor* a = MakeActor("a");
    Actor* b = MakeActor("b");
    Actor* c = MakeActor("c");
    Actor* d = MakeActor("d");
    MakeActor("e");
    Frames(1);  // every one started
    EXPECT_EQ(calls, (std::vector<std::string>{"p", "a", "b", "c", "d", "e"}));
    p->SetEnabled(false);
    d->SetEnabled(false);
    a->once = [&] {
        a->SetEnabled(false);  // the one being visited leaves and comes back: not visited twice
        a->SetEnabled(true);
        p->SetEnabled(true);  // behind, and the first entry: next frame
        d->SetEnabled(true);  // ahead: this frame
    };
    b->once = [&] {
        c->SetEnabled(false);  // ahead: skipped
        MakeActor("f");        // created during the walk: next frame
    };
    d->once = [&] { d->gameObject->SetActive(false); };  // leaves while visited: e still comes
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "d", "e"}));
    calls.clear();
    Frames(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"p", "a", "b", "e", "f"}));
}

namespace {
struct Relay : Component {
    std::function<void()> onEvent;
    void OnAnimationEvent(const AnimationEvent&) override {
        if (onEvent) onEvent();
    }
};
}  // namespace

// The animation update follows the same rule, except that an animator switched on during the
// walk ahead of it, even one created by a clip event, is advanced in the same frame.
TEST_F(FrameHooks, AnimatorsSwitchedOnByAClipEventAheadOfTheWalkAdvanceAtOnce) {
    auto makeAnimator = [](const char* name) {
        auto* anim = GameObject::Create(name)->AddComponent<Animator>();
        anim->AddState({"Idle", 10, true, {}});
        anim->Play("Idle");
        return anim;
    };
    Animator* behind = makeAnimator("behind");
    GameObject* shooter = GameObject::Create("shooter");
    auto* anim = shooter->AddComponent<Animator>();
    anim->AddState({"Shoot", 1, true, {{0.25f, "Shot"}}});
    anim->Play("Shoot");
    Animator* ahead = makeAnimator("ahead");
    Animator* created = nullptr;
    behind->SetEnabled(false);
    ahead->SetEnabled(false);
    shooter->AddComponent<Relay>()->onEvent = [&] {
        behind->SetEnabled(true);
        ahead->SetEnabled(true);
        if (!created) created = makeAnimator("created");
    };
    Frames(1, 0.25f);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(behind->time(), 0.0f);
    EXPECT_EQ(ahead->time(), 0.25f);
    EXPECT_EQ(created->time(), 0.25f);
    Frames(1, 0.25f);
    EXPECT_EQ(behind->time(), 0.25f);
}
