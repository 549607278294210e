// Rectangles on a screen canvas under local scales: a scale carries everything below it, fixed
// sizes as well as stretched ones, about each level's own pivot.
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine_test_util.h"

namespace {
class UiLayout : public EngineTest {};

RectTransform* Add(const char* name, Transform* parent) {
    return GameObject::Create(name, parent)->AddComponent<RectTransform>();
}
}  // namespace

TEST_F(UiLayout, ScalesCarryFixedSizeChildrenAboutEachLevelsPivot) {
    // A full-screen popup root (pivot in the middle, 540,960), its 800x600 panel in the middle,
    // and a 100x100 close button centred on the panel's top right corner (940,1260).
    struct Case {
        const char* name;
        float rootScale, panelScale;
        Rect panel, close;
    };
    const Case cases[] = {
        {"at rest", 1, 1, {140, 660, 800, 600}, {890, 1210, 100, 100}},
        {"root hidden", 0, 1, {540, 960, 0, 0}, {540, 960, 0, 0}},
        {"root half grown", 0.5f, 1, {340, 810, 400, 300}, {715, 1085, 50, 50}},
        {"panel half grown", 1, 0.5f, {340, 810, 400, 300}, {715, 1085, 50, 50}},
        {"both half grown", 0.5f, 0.5f, {440, 885, 200, 150}, {627.5f, 1022.5f, 25, 25}},
    };
    Screen::Set(1080, 1920, 440);
    auto* canvasGo = GameObject::Create("canvas");
    canvasGo->AddComponent<Canvas>()->referenceResolution = {1080, 1920};
    canvasGo->AddComponent<RectTransform>()->Stretch();
    RectTransform* root = Add("root", &canvasGo->transform);
    root->Stretch();
    RectTransform* panel = Add("panel", root->transform());
    panel->sizeDelta = {800, 600};
    RectTransform* close = Add("close", panel->transform());
    close->anchorMin = close->anchorMax = {1, 1};
    close->sizeDelta = {100, 100};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        root->transform()->SetLocalScale({c.rootScale, c.rootScale, 1});
        panel->transform()->SetLocalScale({c.panelScale, c.panelScale, 1});
        const Rect p = panel->ScreenRect(), b = close->ScreenRect();
        EXPECT_FLOAT_EQ(p.x, c.panel.x);
        EXPECT_FLOAT_EQ(p.y, c.panel.y);
        EXPECT_FLOAT_EQ(p.width, c.panel.width);
        EXPECT_FLOAT_EQ(p.height, c.panel.height);
        EXPECT_FLOAT_EQ(b.x, c.close.x);
        EXPECT_FLOAT_EQ(b.y, c.close.y);
        EXPECT_FLOAT_EQ(b.width, c.close.width);
        EXPECT_FLOAT_EQ(b.height, c.close.height);
    }
}

// What the renderer asks of each element without a search: its kind, and its rectangle, which
// may be added to the object after the element was first asked for it.
TEST_F(UiLayout, AnElementKnowsItsKindAndFindsItsRectangleOnceThereIsOne) {
    GameObject* go = GameObject::Create("label");
    Text* text = go->AddComponent<Text>();
    Image* image = go->AddComponent<Image>();
    EXPECT_EQ(text->asText(), text);
    EXPECT_EQ(text->asImage(), nullptr);
    EXPECT_EQ(image->asImage(), image);
    EXPECT_EQ(image->asText(), nullptr);
    EXPECT_EQ(text->rectTransform(), nullptr) << "none yet";
    RectTransform* first = go->AddComponent<RectTransform>();
    go->AddComponent<RectTransform>();
    EXPECT_EQ(text->rectTransform(), first) << "added after the first question";
    EXPECT_EQ(image->rectTransform(), go->GetComponent<RectTransform>());
}
