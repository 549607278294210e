#include <cmath>
#include <cstring>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine_test_util.h"

namespace {
class TransformCache : public EngineTest {};

void ExpectNear(Vec3 got, Vec3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

// Reads every world value, so that whatever a transform keeps is filled in.
Vec3 ReadAll(const Transform& t) {
    (void)t.rotation();
    (void)t.lossyScale();
    (void)t.LocalToWorldMatrix();
    return t.position();
}

template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

TEST_F(TransformCache, AChildFollowsEveryChangeOfItsParentAfterItsValuesWereRead) {
    auto* parent = GameObject::Create("parent");
    auto* child = GameObject::Create("child", &parent->transform);
    Transform& p = parent->transform;
    Transform& c = child->transform;
    p.SetLocalPosition({1, 0, 0});
    c.SetLocalPosition({0, 2, 0});
    EXPECT_EQ(ReadAll(c), (Vec3{1, 2, 0}));

    p.SetLocalPosition({5, 0, 0});
    EXPECT_EQ(c.position(), (Vec3{5, 2, 0}));
    ExpectNear(c.LocalToWorldMatrix().MultiplyPoint({0, 0, 0}), {5, 2, 0}, "matrix after a move");

    p.SetLocalRotation(Quat::Euler(0, 0, 90));  // the child's +y turns to -x
    ExpectNear(c.position(), {3, 0, 0}, "position after a turn");
    ExpectNear(c.up(), {-1, 0, 0}, "rotation after a turn");
    ExpectNear(c.LocalToWorldMatrix().MultiplyPoint({0, 1, 0}), {2, 0, 0}, "matrix after a turn");

    p.SetLocalScale({2, 3, 4});
    ExpectNear(c.position(), {-1, 0, 0}, "position after a scale");  // 2 up, tripled, turned
    EXPECT_EQ(c.lossyScale(), (Vec3{2, 3, 4}));
    c.SetLocalScale({0.5f, 1, 1});
    EXPECT_EQ(c.lossyScale(), (Vec3{1, 3, 4}));
}

TEST_F(TransformCache, ADeepChainSeesAChangeAtAnyLevelWhateverWasReadBefore) {
    // root > a > b > c > leaf, each one unit up from its parent.
    std::vector<Transform*> chain;
    Transform* parent = nullptr;
    for (int i = 0; i < 5; ++i) {
        chain.push_back(&GameObject::Create("n", parent)->transform);
        chain.back()->SetLocalPosition({0, 1, 0});
        parent = chain.back();
    }
    Transform& root = *chain[0];
    Transform& mid = *chain[2];
    Transform& leaf = *chain[4];
    for (Transform* t : chain) ReadAll(*t);
    EXPECT_EQ(leaf.position(), (Vec3{0, 5, 0}));

    mid.SetLocalPosition({0, 1, 10});  // the upper half keeps its values, the lower half moves
    EXPECT_EQ(root.position(), (Vec3{0, 1, 0}));
    EXPECT_EQ(leaf.position(), (Vec3{0, 5, 10}));

    // Only the leaf is read between two changes of a middle link: the second change must still
    // reach it, though nothing between it and the leaf was read.
    chain[1]->SetLocalPosition({0, 1, 100});
    EXPECT_EQ(leaf.position(), (Vec3{0, 5, 110}));
    chain[1]->SetLocalPosition({0, 1, 200});
    EXPECT_EQ(leaf.position(), (Vec3{0, 5, 210}));
    EXPECT_EQ(mid.position(), (Vec3{0, 3, 210}));

    root.SetLocalScale({1, 2, 1});  // scales what hangs below the root, not the root's own place
    EXPECT_EQ(leaf.position(), (Vec3{0, 9, 210}));
    EXPECT_EQ(leaf.lossyScale(), (Vec3{1, 2, 1}));
    root.SetLocalRotation(Quat::Euler(0, 180, 0));
    ExpectNear(leaf.position(), {0, 9, -210}, "leaf after the root turned");
    ExpectNear(leaf.forward(), {0, 0, -1}, "leaf facing after the root turned");
}

TEST_F(TransformCache, ReparentingMovesTheSubtreeToItsNewParentsSpace) {
    auto* left = GameObject::Create("left");
    auto* right = GameObject::Create("right");
    auto* unit = GameObject::Create("unit", &left->transform);
    auto* muzzle = GameObject::Create("muzzle", &unit->transform);
    left->transform.SetLocalPosition({-10, 0, 0});
    right->transform.SetLocalPosition({10, 0, 0});
    right->transform.SetLocalRotation(Quat::Euler(0, 90, 0));
    unit->transform.SetLocalPosition({0, 0, 1});
    muzzle->transform.SetLocalPosition({0, 0, 1});
    EXPECT_EQ(ReadAll(muzzle->transform), (Vec3{-10, 0, 2}));

    unit->transform.SetParent(&right->transform, false);  // same local values, new space
    ExpectNear(muzzle->transform.position(), {12, 0, 0}, "muzzle under the turned parent");
    ExpectNear(muzzle->transform.forward(), {1, 0, 0}, "muzzle facing under the turned parent");
    left->transform.SetLocalPosition({-50, 0, 0});  // the old parent no longer matters
    ExpectNear(muzzle->transform.position(), {12, 0, 0}, "after the old parent moved");
    right->transform.SetLocalPosition({20, 0, 0});
    ExpectNear(muzzle->transform.position(), {22, 0, 0}, "after the new parent moved");

    unit->transform.SetParent(&left->transform, true);  // the world place stays
    ExpectNear(muzzle->transform.position(), {22, 0, 0}, "kept through a reparent");
    ExpectNear(unit->transform.localPosition(), {71, 0, 0}, "local value in the old parent's space");
    left->transform.SetLocalPosition({-40, 0, 0});
    ExpectNear(muzzle->transform.position(), {32, 0, 0}, "following the parent again");

    unit->transform.SetParent(nullptr, false);
    ExpectNear(muzzle->transform.position(), {72, 0, 0}, "a root's local values are its world values");
}

// Whatever was read and changed in between, the world values come out float for float as a
// hierarchy built directly with the final local values gives them.
TEST_F(TransformCache, KeptValuesAreBitForBitThoseOfAFreshHierarchy) {
    struct Local {
        Vec3 pos;
        Quat rot;
        Vec3 scale;
    };
    const Local a0{{0.3f, 1.7f, -2.1f}, Quat::Euler(10, 33, 5), {1.1f, 0.9f, 1.3f}};
    const Local b0{{0.7f, -0.2f, 0.45f}, Quat::Euler(-20, 71, 3), {0.8f, 1.2f, 0.6f}};
    const Local c0{{-0.1f, 0.35f, 0.9f}, Quat::Euler(47, -12, 88), {1.05f, 1.05f, 0.7f}};
    const Local a1{{2.3f, 0.1f, -1.9f}, Quat::Euler(5, 201, -14), {1.3f, 1.3f, 1.3f}};
    const Local c1{{0.25f, 0.5f, -0.75f}, Quat::Euler(-33, 17, 260), {0.6f, 1.4f, 1.1f}};
    auto place = [](Transform& t, const Local& l) {
        t.SetLocalPosition(l.pos);
        t.SetLocalRotation(l.rot);
        t.SetLocalScale(l.scale);
    };
    auto build = [&](const Local& a, const Local& b, const Local& c) {
        std::vector<Transform*> t;
        t.push_back(&GameObject::Create("a")->transform);
        t.push_back(&GameObject::Create("b", t[0])->transform);
        t.push_back(&GameObject::Create("c", t[1])->transform);
        place(*t[0], a);
        place(*t[1], b);
        place(*t[2], c);
        return t;
    };

    std::vector<Transform*> used = build(a0, b0, c0);
    for (Transform* t : used) ReadAll(*t);
    place(*used[0], a1);
    (void)used[1]->position();
    place(*used[2], c1);
    (void)used[2]->rotation();
    const std::vector<Transform*> fresh = build(a1, b0, c1);

    for (size_t i = 0; i < used.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(SameBits(used[i]->position(), fresh[i]->position()));
        EXPECT_TRUE(SameBits(used[i]->rotation(), fresh[i]->rotation()));
        EXPECT_TRUE(SameBits(used[i]->lossyScale(), fresh[i]->lossyScale()));
        EXPECT_TRUE(SameBits(used[i]->LocalToWorldMatrix(), fresh[i]->LocalToWorldMatrix()));
    }
}

TEST_F(TransformCache, WritingANegativeZeroOverAZeroIsAChange) {
    // Equal by ==, not the same float: a setter that skipped it would change later arithmetic.
    auto* o = GameObject::Create("o");
    o->transform.SetLocalPosition({0, 0, 0});
    (void)o->transform.position();
    o->transform.SetLocalPosition({-0.0f, 0, 0});
    EXPECT_TRUE(std::signbit(o->transform.localPosition().x));
    EXPECT_TRUE(std::signbit(o->transform.position().x));
}
