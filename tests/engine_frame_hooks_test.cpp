// The frame loop calls FixedUpdate, Update and LateUpdate only on classes that override them;
// a class whose override the check cannot see (protected, private, or inherited through an
// intermediate base) must still be called, in creation order.
#include <string>
#include <vector>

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
