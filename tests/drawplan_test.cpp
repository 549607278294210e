// What the world pass draws, worked out without GL: copies of a figure share one instanced
// draw, blended parts keep their back-to-front order, and only what casts a shadow in the
// map goes into it.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "content/BattleScene.h"
#include "content/SharedMesh.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ObjectPool.h"
#include "engine_test_util.h"
#include "platform/drawplan/DrawPlan.h"
#include "progress/GameDefine.h"

namespace {

class DrawPlanTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        GameObject* o = GameObject::Create("Main Camera");
        camera = o->AddComponent<Camera>();
        o->transform.SetLocalPosition({0, 15.5f, -15.5f});
        o->transform.LookAt({0, 0, 0});
    }
    MeshRenderer* Lone(const std::shared_ptr<Mesh>& mesh, Vec3 at, Color c) {
        GameObject* go = GameObject::Create("lone");
        go->transform.SetLocalPosition(at);
        auto* r = go->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material = Material::Make("lone", c);
        return r;
    }
    DrawPlan plan;
    Camera* camera = nullptr;
    int64_t frame = 0;
};

TEST_F(DrawPlanTest, CopiesOfAFigureAreOneDrawWhateverTheirNumber) {
    const std::string dino10 = GameDefine::prefix_dino + "10";
    int parts = 0;
    for (int copies : {1, 5}) {
        SCOPED_TRACE(copies);
        Engine::Reset();
        SetUp();
        BattleScene::RegisterPools();
        for (int i = 0; i < copies; ++i) ObjectPool::Spawn(dino10, {static_cast<float>(i) - 2, 0, 0});
        ObjectPool::Spawn(GameDefine::prefix_dino + "3", {0, 0, 3});
        Frames(1);
        plan.Build(*camera, ++frame);
        // Each unit: its figure (opaque, one shape) and its team disc (blended).
        uint32_t figureBatches = 0, instances = 0;
        for (const DrawPlan::Batch& b : plan.batches())
            if (!b.transparent && b.stride > 1) ++figureBatches, instances += b.instances;
        EXPECT_EQ(figureBatches, 2u) << "one per kind and level";
        EXPECT_EQ(instances, static_cast<uint32_t>(copies + 1));
        const DrawPlan::Batch& first = plan.batches().front();
        EXPECT_EQ(first.instances, static_cast<uint32_t>(copies)) << "the level-10 copies come first";
        if (parts == 0) parts = static_cast<int>(first.stride);
        EXPECT_EQ(static_cast<int>(first.stride), parts) << "the same shape whatever the count";
        EXPECT_GE(parts, 8) << "a dinosaur has body, head, jaw, tail and four legs";
        const DrawPlan::Budget budget = plan.budget(true, false);
        EXPECT_EQ(budget.drawCalls, budget.batches + budget.shadowBatches);
        EXPECT_LE(budget.drawCalls, 8u) << "figures, discs and their shadows; banners are hidden";
        EXPECT_EQ(plan.slots().size() % DrawPlan::kSlotsPerRow, 0u) << "whole texture rows";
    }
}

TEST_F(DrawPlanTest, SlotsCarryTheWorldMatrixAndMaterial) {
    Lone(SharedMesh::Box({1, 1, 1}), {1, 2, 3}, Color{0.5f, 0.25f, 1, 1});
    plan.Build(*camera, ++frame);
    ASSERT_EQ(plan.batches().size(), 1u);
    const DrawPlan::Slot& s = plan.slots()[plan.batches()[0].firstSlot];
    EXPECT_FLOAT_EQ(s.rows[3], 1);  // translation in the last column of each row
    EXPECT_FLOAT_EQ(s.rows[7], 2);
    EXPECT_FLOAT_EQ(s.rows[11], 3);
    EXPECT_FLOAT_EQ(s.rows[0], 1);
    // Colour (0.5, 0.25, 1) as bytes 128, 64, 255, which is also the body colour of a part of
    // no figure; no emission.
    EXPECT_EQ(s.material[0], 128 * 65536 + 64 * 256 + 255);
    EXPECT_EQ(s.material[1], 128 * 65536 + 64 * 256 + 255);
    EXPECT_EQ(s.material[2], 0);
    // Opaque (alpha byte 255), no body colour, lit, casts a shadow on the board.
    EXPECT_EQ(s.material[3], 255 * 65536 + DrawPlan::kCastsShadow);
}

TEST_F(DrawPlanTest, MaterialValuesPackAsBytesAndStayExactInAFloat) {
    const struct {
        float high, middle, low, packed;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 1, 1, 16777215},  // the largest: every bit of a float's mantissa
        {1, 0, 0, 16711680},
        {0, 0.5f, 0, 128 * 256},
        {0.0019f, 0.002f, 0.998f, 1 * 256 + 254},  // rounded to the nearest byte
        {-1, 2, 0.5f, 255 * 256 + 128},            // clamped into [0, 1]
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.high << " " << c.middle << " " << c.low);
        EXPECT_EQ(DrawPlan::Pack(c.high, c.middle, c.low), c.packed);
    }
    // A hit flash: the body colour at 45 % and a glow of (1, 0.95, 0.9) at 18 %.
    MeshRenderer* r = Lone(SharedMesh::Box({1, 1, 1}), {0, 0, 0}, Color{1, 1, 1, 0.5f});
    r->material->unlit = true;
    GameObject* body = GameObject::Create("body");
    auto* skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->material = Material::Make("flash", Color{1, 0, 0, 1}, 0.45f, Color{1, 0.95f, 0.9f, 0.18f});
    r->transform()->SetParent(&body->transform, false);
    plan.Build(*camera, ++frame);
    ASSERT_EQ(plan.batches().size(), 1u);
    const DrawPlan::Slot& s = plan.slots()[plan.batches()[0].firstSlot];
    EXPECT_EQ(s.material[1], 0xff0000) << "the body's colour";
    EXPECT_EQ(s.material[2], 46 * 65536 + 44 * 256 + 41) << "glow times strength: 0.18, 0.171, 0.162";
    EXPECT_EQ(s.material[3], 128 * 65536 + 115 * 256 + DrawPlan::kUnlit) << "half alpha, 45 %, unlit, no shadow";
}

TEST_F(DrawPlanTest, BlendedPartsStayBackToFrontAndNeighboursShareADraw) {
    // The camera looks along +z: larger z is farther.
    const auto a = SharedMesh::Box({1, 1, 1}), b = SharedMesh::Sphere(0.5f);
    const Color glass{1, 1, 1, 0.5f};
    struct Case {
        const char* name;
        std::vector<std::pair<const std::shared_ptr<Mesh>*, float>> parts;  // mesh, z
        std::vector<uint32_t> instancesPerBatch;  // back to front
    };
    const Case cases[] = {
        {"same mesh far and middle, other near", {{&a, 6}, {&b, -4}, {&a, 2}}, {2, 1}},
        {"other mesh between two copies", {{&a, 6}, {&b, 2}, {&a, -4}}, {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Reset();
        SetUp();
        for (const auto& [mesh, z] : c.parts) Lone(*mesh, {0, 0, z}, glass);
        plan.Build(*camera, ++frame);
        std::vector<uint32_t> got;
        float lastDepthZ = 1e9f;
        for (const DrawPlan::Batch& batch : plan.batches()) {
            EXPECT_TRUE(batch.transparent);
            EXPECT_FALSE(batch.castsShadow);
            got.push_back(batch.instances);
            for (uint32_t i = 0; i < batch.instances; ++i) {
                const float z = plan.slots()[batch.firstSlot + i].rows[11];
                EXPECT_LT(z, lastDepthZ) << "back to front";
                lastDepthZ = z;
            }
        }
        EXPECT_EQ(got, c.instancesPerBatch);
    }
}

TEST_F(DrawPlanTest, OnlyLitCastersInsideTheMapCastShadows) {
    const auto box = SharedMesh::Box({1, 1, 1});
    MeshRenderer* near = Lone(box, {0, 0, 0}, Color{});
    MeshRenderer* far = Lone(box, {60, 0, 60}, Color{});
    MeshRenderer* unlit = Lone(box, {1, 0, 0}, Color{});
    unlit->material->unlit = true;
    MeshRenderer* off = Lone(box, {-1, 0, 0}, Color{});
    off->castShadow = false;
    plan.Build(*camera, ++frame);
    ASSERT_EQ(plan.batches().size(), 1u) << "one mesh, four copies";
    const DrawPlan::Batch& batch = plan.batches()[0];
    EXPECT_TRUE(batch.castsShadow);
    std::vector<float> casts;
    for (uint32_t i = 0; i < batch.instances; ++i)
        casts.push_back(DrawPlan::Flags(plan.slots()[batch.firstSlot + i]) & DrawPlan::kCastsShadow ? 1 : 0);
    EXPECT_EQ(casts, (std::vector<float>{1, 0, 0, 0}));  // creation order: near, far, unlit, off
    (void)near, (void)far;

    // Nothing in the map casts: the shadow pass skips the batch.
    near->castShadow = false;
    plan.Build(*camera, ++frame);
    EXPECT_FALSE(plan.batches()[0].castsShadow);
    EXPECT_EQ(plan.budget(true, false).drawCalls, 1u);
}

TEST_F(DrawPlanTest, ShapesUnusedForAWhileAreDroppedOnceTheyCanNeverShowAgain) {
    // How the only renderer of a shape leaves the board, and whether the shape goes.
    enum class Leaves { Rests, IsDestroyed, MeshChanges };
    const struct {
        Leaves leaves;
        bool dropped;
    } cases[] = {
        {Leaves::Rests, false},       // a pooled copy, off until it is spawned again
        {Leaves::IsDestroyed, true},  // its own mesh went with it
        {Leaves::MeshChanges, true},  // the shape's key is stale
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.leaves));
        Engine::Reset();
        SetUp();
        plan = DrawPlan{};
        MeshRenderer* r = Lone(Mesh::Box({2, 1, 1}), {0, 0, 0}, Color{});
        plan.Build(*camera, ++frame);
        ASSERT_EQ(plan.shapeCount(), 1u);
        const uint32_t shape = plan.batches()[0].shape;
        if (c.leaves == Leaves::Rests) r->gameObject->SetActive(false);
        if (c.leaves == Leaves::IsDestroyed) GameObject::Destroy(r->gameObject);
        if (c.leaves == Leaves::MeshChanges) r->mesh->MarkChanged();
        Frames(1);
        bool dropped = false;
        for (int i = 0; i < 400 && !dropped; ++i) {
            plan.Build(*camera, ++frame);
            for (uint32_t id : plan.dropped()) dropped = dropped || id == shape;
        }
        EXPECT_EQ(dropped, c.dropped);
        // A changed mesh is a new shape while its renderer still shows.
        EXPECT_EQ(plan.shapeCount(), c.leaves == Leaves::Rests || c.leaves == Leaves::MeshChanges ? 1u : 0u);
    }
}

}  // namespace
