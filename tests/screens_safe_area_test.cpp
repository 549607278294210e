// SafeArea: an ordinary panel anchored to the safe area, scrolling content lowered once below
// the top cut-out, nothing without a canvas; and the board drawn as one mesh.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine_test_util.h"
#include "screens/MeshCombine.h"
#include "screens/SafeArea.h"

namespace {

// Builds a small panel under a canvas and reads its anchors, offsets and children to see what
// SafeArea changed, at start-up and after the safe area moves. The fixture's panel starts with
// values unlike those the component writes, so touched and untouched can be told apart. A separate
// test at the end merges coloured boxes into one mesh and checks its space, colours and which
// objects stay active.
class SafeAreaTest : public EngineTest {
protected:
    // A canvas (reference height 1920) with one panel carrying SafeArea; `withCanvas` false
    // leaves the canvas out.
    RectTransform* Panel(bool scrolling, bool withCanvas = true) {
        Engine::BeginBuild();
        GameObject* root = GameObject::Create("Canvas");
        if (withCanvas) root->AddComponent<Canvas>()->referenceResolution = {1080, 1920};
        GameObject* panel = GameObject::Create("Panel", &root->transform);
        auto* rt = panel->AddComponent<RectTransform>();
        rt->anchoredPosition = {5, 7};
        rt->sizeDelta = {-10, -20};
        // Two children at 0 and -100 show that the whole content moves by one distance and keeps
        // its spacing.
        for (int i = 0; i < 2; ++i) {
            auto* child = GameObject::Create("Item", &panel->transform)->AddComponent<RectTransform>();
            child->anchoredPosition = {0, -100.0f * static_cast<float>(i)};
        }
        // The flag is set before EndBuild, because the tests read the panel straight after Panel
        // returns.
        panel->AddComponent<SafeArea>()->isScrollingContent = scrolling;
        Engine::EndBuild();
        return rt;
    }
    static float ChildY(RectTransform* panel, int i) {
        return panel->transform()->GetChild(i)->gameObject->GetComponent<RectTransform>()->anchoredPosition.y;
    }
};

TEST_F(SafeAreaTest, AnOrdinaryPanelIsAnchoredToTheSafeArea) {
    // The anchors are the safe rectangle's edges divided by the screen size. For the notch, the
    // bottom is 117 / 2340 = 0.05 and the top (117 + 2133) / 2340 = 0.961538; for the corners, the
    // right edge is (54 + 972) / 1080 = 0.95.
    struct Case {
        const char* what;
        Rect safe;
        Vec2 min, max;
    } cases[] = {
        {"the whole screen", {0, 0, 1080, 2340}, {0, 0}, {1, 1}},
        {"a notch and a home bar", {0, 117, 1080, 2133}, {0, 0.05f}, {1, 0.961538f}},
        {"rounded corners", {54, 0, 972, 2340}, {0.05f, 0}, {0.95f, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::Reset();
        Screen::Set(1080, 2340, 440);
        Screen::SetSafeArea(c.safe);
        RectTransform* rt = Panel(false);
        EXPECT_NEAR(rt->anchorMin.x, c.min.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMin.y, c.min.y, 1e-5f);
        EXPECT_NEAR(rt->anchorMax.x, c.max.x, 1e-5f);
        EXPECT_NEAR(rt->anchorMax.y, c.max.y, 1e-5f);
        // The starting offset (5, 7) and size (-10, -20) must be cleared, or the panel would not
        // match its anchors exactly.
        EXPECT_EQ(rt->anchoredPosition.x, 0);
        EXPECT_EQ(rt->anchoredPosition.y, 0);
        EXPECT_EQ(rt->sizeDelta.x, 0);
        EXPECT_EQ(rt->sizeDelta.y, 0);
    }
}

TEST_F(SafeAreaTest, APanelFollowsTheSafeAreaWhenItChanges) {
    Screen::Set(1080, 2340, 440);
    RectTransform* rt = Panel(false);
    Frames(1);
    EXPECT_EQ(rt->anchorMax.y, 1);
    Screen::SetSafeArea({0, 0, 1080, 2250});  // rotation back to a notched portrait
    Frames(1);
    EXPECT_NEAR(rt->anchorMax.y, 2250.0f / 2340.0f, 1e-6f);
}

TEST_F(SafeAreaTest, ScrollingContentIsLoweredOnceByTheTopCutOut) {
    Screen::Set(1080, 2340, 440);
    Screen::SetSafeArea({0, 0, 1080, 2250});
    RectTransform* rt = Panel(true);
    // 90 px of 2340 in a 1920-high reference: 73.846 units.
    EXPECT_NEAR(SafeArea::GetTopDistance(rt->transform()), 73.846f, 1e-3f);
    EXPECT_NEAR(ChildY(rt, 0), -73.846f, 1e-3f);
    EXPECT_NEAR(ChildY(rt, 1), -173.846f, 1e-3f);
    EXPECT_EQ(rt->anchoredPosition.x, 5) << "the panel itself is not re-anchored";
    // The cut-out grows from 90 to 140 px, so a recomputed shift would put the first child near
    // -114.87, and a second one added on top near -188.72.
    Screen::SetSafeArea({0, 0, 1080, 2200});
    Frames(2);
    EXPECT_NEAR(ChildY(rt, 0), -73.846f, 1e-3f) << "once in the component's life";
}

TEST_F(SafeAreaTest, APanelWithoutACanvasIsNeverChanged) {
    Screen::Set(1080, 2340, 440);
    Screen::SetSafeArea({0, 117, 1080, 2133});
    RectTransform* rt = Panel(false, false);
    Frames(2);
    // Panel sets no anchors, so 0.5 is the value the RectTransform was created with; the 5 and -20
    // below are Panel's own.
    EXPECT_EQ(rt->anchorMin.y, 0.5f);
    EXPECT_EQ(rt->anchoredPosition.x, 5);
    EXPECT_EQ(rt->sizeDelta.y, -20);
}

TEST(MeshCombineTest, PiecesBecomeOneMeshInTheObjectsOwnSpaceWithTheirColours) {
    // This test has no fixture, so it resets the engine itself, here and at its end.
    Engine::Reset();
    Engine::BeginBuild();
    GameObject* root = GameObject::Create("Board");
    // The board stands away from the origin so that vertices left in world space would show: minX
    // would come out as 10 instead of 0.
    root->transform.SetLocalPosition({10, 0, 0});
    GameObject* a = GameObject::Create("a", &root->transform);
    a->transform.SetLocalPosition({1, 0, 0});
    auto* ra = a->AddComponent<MeshRenderer>();
    ra->mesh = Mesh::Box({1, 1, 1});
    ra->material = Material::Make("red", Color{1, 0, 0});
    // Box b hangs under a, not under the board, so its place and scale must pass through both
    // parents.
    GameObject* b = GameObject::Create("b", &a->transform);
    b->transform.SetLocalPosition({0, 2, 0});
    b->transform.SetLocalScale({2, 2, 2});
    auto* rb = b->AddComponent<MeshRenderer>();
    // No material is given to b, and its vertices are expected to come out white.
    rb->mesh = Mesh::Box({1, 1, 1});
    GameObject* hidden = GameObject::Create("hidden", &root->transform);
    hidden->AddComponent<MeshRenderer>()->mesh = Mesh::Box({1, 1, 1});
    hidden->SetActive(false);
    auto* combine = root->AddComponent<MeshCombine>();
    Engine::EndBuild();
    Engine::Tick(0.02f);

    EXPECT_EQ(combine->piecesCombined(), 2) << "inactive pieces stay out";
    // The board was given no renderer above, so this one comes from the combining.
    auto* own = root->GetComponent<MeshRenderer>();
    ASSERT_TRUE(own && own->mesh);
    EXPECT_EQ(own->mesh->positions.size(), 72u);  // two boxes of 36 flat-shaded corners
    EXPECT_TRUE(root->activeSelf());
    // Merged pieces are switched off so they are not drawn a second time; b is switched off
    // itself, not just hidden through a.
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Box a spans x 0.5..1.5 around (1,0,0) in the board's space; box b, twice the size, is
    // centred at (1,2,0).
    float minX = 1e9f, maxY = -1e9f;
    for (const Vec3& p : own->mesh->positions) {
        minX = std::min(minX, p.x);
        maxY = std::max(maxY, p.y);
    }
    // Box b gives both extremes: 1 - 1 = 0 in x, left of a's 0.5, and 2 + 1 = 3 in y.
    EXPECT_FLOAT_EQ(minX, 0.0f);
    EXPECT_FLOAT_EQ(maxY, 3.0f);
    // Green tells red (0) from white (1). Index 0 falls in a's 36 corners and 71 is the last of
    // b's, so the pieces are joined parent first.
    EXPECT_EQ(own->mesh->colors[0].g, 0.0f) << "the first piece's red";
    EXPECT_EQ(own->mesh->colors[71].g, 1.0f) << "the second piece's white";
    Engine::Reset();
}

}  // namespace
