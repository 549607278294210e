/*
 * Checks the order in which the engine calls component hooks, and how objects, scenes, timed calls
 * and pools change state between frames. A probe component appends its tag and the hook's name to
 * a shared log, and the tests of callback order compare that log with a hand-written list. They
 * usually clear the log just before the step they examine, so entries from building the objects do
 * not count. Time moves only when a test ticks the engine, which makes deferred work visible: a
 * test can look before the tick and again after it. The remaining tests read flags, counters and
 * lookups instead of the log.
 */
#include <string>
#include <vector>

#include "engine/ObjectPool.h"
#include "engine/SceneManager.h"
#include "engine_test_util.h"

namespace {
// The unnamed namespace keeps this log apart from variables of the same name in other test
// sources.
std::vector<std::string> calls;

// The tag is read when a hook runs, not when the probe is added, so a hook that runs before the
// tag is set logs a bare ".Awake". There is no LateUpdate here, so the expected lists have no
// entry for it.
struct Probe : Component {
    std::string tag;
    void Awake() override { calls.push_back(tag + ".Awake"); }
    void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
    void Start() override { calls.push_back(tag + ".Start"); }
    void Update() override { calls.push_back(tag + ".Update"); }
    void FixedUpdate() override { calls.push_back(tag + ".Fixed"); }
    void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The log outlives a single test. Clearing it after the base set-up also drops anything
        // logged during that set-up.
        calls.clear();
    }
};
}  // namespace

TEST_F(Lifecycle, BuildDefersAwakeUntilFieldsAreSetAndStartPrecedesFirstUpdate) {
    Engine::BeginBuild();
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    EXPECT_TRUE(calls.empty());
    p->tag = "a";  // a builder fills fields after AddComponent
    Engine::EndBuild();
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    calls.clear();
    // One fixed step's worth of time, so exactly one Fixed entry is due. Start has to come before
    // that step too, not only before Update.
    Engine::Tick(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Fixed", "a.Update"}));
}

TEST_F(Lifecycle, DeactivatingAParentDisablesChildrenAndDestroyIsDeferred) {
    auto* root = GameObject::Create("root");
    auto* child = GameObject::Create("child", &root->transform);
    child->AddComponent<Probe>()->tag = "c";
    calls.clear();
    // Only the root is switched off. The child keeps its own active flag and loses just its state
    // in the hierarchy, which is why reactivating the root is enough to bring it back.
    root->SetActive(false);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable"}));
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    calls.clear();
    root->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"c.OnEnable"}));

    calls.clear();
    GameObject::Destroy(root);
    EXPECT_TRUE(calls.empty());
    // The mark reaches children at once, while the callbacks and the removal wait for the next
    // tick.
    EXPECT_TRUE(child->isDestroyed());
    Engine::Tick(0.02f);
    // Only the last entry is compared, so hooks logged before OnDestroy are left open.
    EXPECT_EQ(calls.back(), "c.OnDestroy");
    EXPECT_EQ(GameObject::Find("child"), nullptr);
}

TEST_F(Lifecycle, InactiveObjectAwakesOnFirstActivation) {
    auto* go = GameObject::Create("later", nullptr, false);
    go->AddComponent<Probe>()->tag = "l";
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"l.Awake", "l.OnEnable"}));
}

TEST_F(Lifecycle, FixedStepsFollowAccumulatedGameTime) {
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>()->tag = "a";
    Engine::Tick(0.0f);  // Start
    calls.clear();
    // With a step of 0.02, 0.05 gives two steps and leaves 0.01. The next tick's 0.01 completes a
    // third, so three fixed steps fall in two updates.
    Engine::Tick(0.05f);  // 2 steps, 0.01 carried
    Engine::Tick(0.01f);  // 1 more
    int fixed = 0, updates = 0;
    for (auto& c : calls) {
        fixed += c == "a.Fixed";
        updates += c == "a.Update";
    }
    EXPECT_EQ(fixed, 3);
    EXPECT_EQ(updates, 2);
    Time::timeScale = 0;
    calls.clear();
    // Unscaled, 0.1 would be enough for five steps. At time scale 0 no game time accumulates, so
    // none may run.
    Engine::Tick(0.1f);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.Fixed"), 0);
}

TEST_F(Lifecycle, SceneLoadKeepsKeepAliveObjectsAndNotifies) {
    std::vector<std::string> loaded;
    SceneManager::Register("One", [] { GameObject::Create("fromOne"); });
    SceneManager::Register("Two", [] { GameObject::Create("fromTwo"); });
    SceneManager::AddSceneLoadedListener([&](const std::string& n) { loaded.push_back(n); });
    SceneManager::LoadScene("One");
    auto* keeper = GameObject::Create("keeper");
    // The keeper is created while "One" is active and would otherwise go with it, as fromOne does.
    SceneManager::DontDestroyOnLoad(keeper);
    // The operation is held by reference and read again after each tick, so it must stay alive
    // until the load is done.
    const AsyncOperation& op = SceneManager::LoadSceneAsync("Two");
    Engine::Tick(0.02f);
    EXPECT_FALSE(op.isDone);  // loads over a frame
    EXPECT_NE(GameObject::Find("fromOne"), nullptr);
    Engine::Tick(0.02f);
    EXPECT_TRUE(op.isDone);
    EXPECT_EQ(GameObject::Find("fromOne"), nullptr);
    EXPECT_NE(GameObject::Find("fromTwo"), nullptr);
    EXPECT_NE(GameObject::Find("keeper"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"One", "Two"}));
    EXPECT_EQ(SceneManager::activeSceneName(), "Two");
}

TEST_F(Lifecycle, InvokeAndPostRunOnceAtTheirTime) {
    int delayed = 0, posted = 0;
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    p->Invoke([&] { ++delayed; }, 0.05f);
    Engine::Invoke([&] { ++delayed; }, 0.05f, p);
    Engine::Post([&] { ++posted; });
    // Two frames stay short of the 0.05 delay and the third passes it, while the posted call needs
    // no delay.
    Frames(2);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(posted, 1);
    Frames(1);
    EXPECT_EQ(delayed, 2);
    // A call bound to a destroyed owner never runs.
    p->Invoke([&] { ++delayed; }, 0.05f);
    GameObject::Destroy(go);
    // Three frames were enough for the same delay above, so an unchanged count means the call was
    // dropped, not late.
    Frames(3);
    EXPECT_EQ(delayed, 2);
}

TEST_F(Lifecycle, ActiveInHierarchyFollowsEveryAncestorThroughReparentingAndNesting) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b", &a->transform);
    auto* c = GameObject::Create("c", &b->transform);
    auto* off = GameObject::Create("off", nullptr, false);
    auto* bornOff = GameObject::Create("bornOff", &off->transform);  // active itself, parent is not
    // One digit per object in the order a, b, c, off, bornOff: "10100" means only a and c are
    // active in the hierarchy.
    auto state = [&] {
        std::string s;
        for (GameObject* o : {a, b, c, off, bornOff}) s += o->activeInHierarchy() ? '1' : '0';
        return s;
    };
    EXPECT_EQ(state(), "11100");
    b->SetActive(false);
    EXPECT_EQ(state(), "10000");
    a->SetActive(false);  // c stays off: b is still off
    a->SetActive(true);
    EXPECT_EQ(state(), "10000");
    c->transform.SetParent(&a->transform);  // out from under the inactive b
    EXPECT_EQ(state(), "10100");
    c->transform.SetParent(&off->transform);
    EXPECT_EQ(state(), "10000");
    off->SetActive(true);
    EXPECT_EQ(state(), "10111");
    // The move goes the other way this time: bornOff leaves an active parent for the inactive b
    // and must switch off without any SetActive call.
    bornOff->transform.SetParent(&b->transform);
    EXPECT_EQ(state(), "10110");
    b->SetActive(true);
    EXPECT_EQ(state(), "11111");
}

namespace {
// A pooled copy: a root with a probe, and a child with its own probe.
GameObject* MakePooled(const std::string& tag) {
    // Created inactive, so both probes have their tags before the first spawn wakes them.
    auto* root = GameObject::Create(tag, nullptr, false);
    root->AddComponent<Probe>()->tag = tag;
    auto* child = GameObject::Create(tag + "-child", &root->transform);
    child->AddComponent<Probe>()->tag = tag + "-child";
    return root;
}
}  // namespace

TEST_F(Lifecycle, PooledCopiesComeBackEnabledOnceAndKeepTheirPlaceInTheFrame) {
    int made = 0;
    // The counter names copies in the order they are made: a, b, then c.
    ObjectPool::Register("Shot", [&made] { return MakePooled(std::string(1, static_cast<char>('a' + made++))); });
    GameObject* a = ObjectPool::Spawn("Shot", {});
    GameObject* b = ObjectPool::Spawn("Shot", {});
    ASSERT_TRUE(a && b);
    // Runs Start for both copies, so later frames log only Fixed and Update.
    Frames(1);
    calls.clear();

    ObjectPool::Despawn(a);
    ObjectPool::Despawn(a);  // a second despawn of the same copy must not free it twice
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnDisable", "a-child.OnDisable"}));
    EXPECT_EQ(ObjectPool::CountActive("Shot"), 1);
    calls.clear();
    Engine::Tick(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"b.Fixed", "b-child.Fixed", "b.Update", "b-child.Update"}));

    // Back from the pool: no second Awake or Start, and its steps run before b's again, in the
    // order the copies were made.
    calls.clear();
    EXPECT_EQ(ObjectPool::Spawn("Shot", {}), a);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.OnEnable", "a-child.OnEnable"}));
    calls.clear();
    Engine::Tick(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a.Fixed", "a-child.Fixed", "b.Fixed", "b-child.Fixed", "a.Update",
                                               "a-child.Update", "b.Update", "b-child.Update"}));
    // The twice-despawned copy was handed out once: the next spawn makes a new one.
    GameObject* c = ObjectPool::Spawn("Shot", {});
    // Had the second despawn listed the copy twice, this spawn would return it while it is still
    // in use.
    EXPECT_NE(c, a);
    EXPECT_EQ(ObjectPool::CountTotal("Shot"), 3);

    // A copy taken back while a build is open waits for the build's end, as a new object does.
    ObjectPool::Despawn(b);
    calls.clear();
    Engine::BeginBuild();
    EXPECT_EQ(ObjectPool::Spawn("Shot", {}), b);
    EXPECT_TRUE(calls.empty());
    Engine::EndBuild();
    EXPECT_EQ(calls, (std::vector<std::string>{"b.OnEnable", "b-child.OnEnable"}));
}

TEST_F(Lifecycle, APoolReferenceFindsItsPoolUntilThePoolsAreReset) {
    ObjectPool::Register("A", [] { return GameObject::Create("fromA", nullptr, false); });
    ObjectPool::Register("B", [] { return GameObject::Create("fromB", nullptr, false); });
    const ObjectPool::Ref b = ObjectPool::Find("B");
    EXPECT_FALSE(ObjectPool::Valid(ObjectPool::Find("C")));
    ASSERT_TRUE(ObjectPool::Valid(b));
    GameObject* made = ObjectPool::Spawn(b, {1, 2, 3});
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, "fromB");
    EXPECT_EQ(made->transform.position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(ObjectPool::CountActive("B"), 1);

    // After a reset the same place holds another pool: the old reference must not reach it.
    ObjectPool::ResetAll();
    // B was registered second before the reset and comes first now, so Other takes its former
    // place. A reference that remembered only the position would spawn from Other, which the zero
    // counts below rule out.
    ObjectPool::Register("B", [] { return GameObject::Create("fromB", nullptr, false); });
    ObjectPool::Register("Other", [] { return GameObject::Create("fromOther", nullptr, false); });
    EXPECT_FALSE(ObjectPool::Valid(b));
    EXPECT_EQ(ObjectPool::Spawn(b, {}), nullptr);
    EXPECT_EQ(ObjectPool::CountActive("Other"), 0);
    EXPECT_EQ(ObjectPool::CountActive("B"), 0);
}
