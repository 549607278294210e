// The HUD of the game scene as the game builds it: every router field wired, the buttons
// answering presses through the pointer as touches and clicks arrive, and the layout kept on
// screen, inside the safe area and free of overlaps on every phone shape.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "content/BattleScene.h"
#include "content/HudBuilder.h"
#include "engine/Application.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "progress/Util.h"
#include "records/RemoteConfig.h"
#include "screens/ProgressItem.h"
#include "screens/UIResult.h"

namespace {

using battle_test::BattleDriver;

class HudSceneTest : public ::testing::Test, public BattleDriver {
protected:
    void SetUp() override {
        Engine::Reset();
        prefs = std::make_unique<ScopedMemoryPrefs>();
        Random::InitState(7);
    }
    void TearDown() override {
        Engine::Reset();
        prefs.reset();
    }
    // The scene on a phone of this shape; `storedLv` and `coin` as a returning player has them.
    void Load(int width, int height, Rect safe, int storedLv = 2, float coin = 1000, float dpi = 440) {
        Engine::Reset();
        prefs.reset();
        prefs = std::make_unique<ScopedMemoryPrefs>();
        PlayerPrefs::SetInt(GameDefine::is_first_opened, 1);
        PlayerPrefs::SetInt(GameDefine::is_show_rate, 1);
        PlayerPrefs::SetInt(GameDefine::tutorial_step, 3);
        PlayerPrefs::SetInt("lv", storedLv);
        PlayerPrefs::SetFloat("coin", coin);
        Screen::Set(width, height, dpi);
        Screen::SetSafeArea(safe);
        BattleScene::Register();
        SceneManager::LoadScene(BattleScene::kSceneName);
        Frames(2);
    }
    static UIController& ui() { return *UIController::instance; }
    static GameObject* Named(const std::string& name) {
        std::vector<Button*> buttons;
        Engine::FindObjectsOfType(buttons, true);
        for (Button* b : buttons)
            if (b->gameObject->name == name) return b->gameObject;
        return nullptr;
    }
    static Rect RectOf(GameObject* go) { return go->GetComponent<RectTransform>()->ScreenRect(); }
    // A press and a release at the button's centre, one frame each, as a touch arrives.
    static void Tap(GameObject* button) {
        const Vec2 c = RectOf(button).Center();
        PointerAtScreen(Input::EventType::Down, c);
        PointerAtScreen(Input::EventType::Up, c);
    }
    std::unique_ptr<ScopedMemoryPrefs> prefs;
};

bool Inside(Rect inner, Rect outer) {
    constexpr float e = 0.5f;
    return inner.x >= outer.x - e && inner.y >= outer.y - e &&
           inner.x + inner.width <= outer.x + outer.width + e &&
           inner.y + inner.height <= outer.y + outer.height + e;
}
bool Overlap(Rect a, Rect b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST_F(HudSceneTest, EveryRouterFieldIsWiredAndShowsTheStoredProgress) {
    Load(540, 1170, {0, 0, 540, 1170}, 13, 12500);
    UIController& u = ui();
    EXPECT_TRUE(u.lv && u.uiPrepare && u.uiResult && u.cardIcon && u.settingIcon && u.textCoin &&
                u.textDinoPrice && u.textCharPrice && u.btnFight && u.btnSpawnCharCoin && u.btnSpawnCharAds &&
                u.btnSpawnDinoCoin && u.btnSpawnDinoAds && u.btnCardAnim);
    ASSERT_EQ(u.liProgressItem.size(), static_cast<size_t>(HudBuilder::kMarkers));
    for (const ProgressItem* item : u.liProgressItem)
        EXPECT_TRUE(item && item->image && item->battleIcon && item->bossIcon);
    EXPECT_TRUE(u.btnCardAnim->HasState(u.btnCardAnim->defaultState)) << "the card button's attention clip";
    EXPECT_FALSE(u.uiResult->gameObject->activeSelf()) << "the result screen waits for the end of a battle";

    // Stored level 13: the second block, markers 0 to 3 reached as far as the design has levels.
    const size_t levels = RemoteConfig::instance->configLvDesign.liLvData.size();
    EXPECT_EQ(u.lv->text, "LEVEL " + std::to_string(bm().lv + 1));
    for (size_t i = 0; i < u.liProgressItem.size(); ++i)
        EXPECT_EQ(u.liProgressItem[i]->image->enabled(), i <= 3 && 10 + i < levels) << "marker " << i;
    EXPECT_EQ(u.textCoin->text, "12K");
    EXPECT_EQ(u.textDinoPrice->text, Util::ConvertNumber(u.dinoPrice));
    EXPECT_EQ(u.textCharPrice->text, Util::ConvertNumber(u.charPrice));
    // The scene's catch-up ratio 0.6: the dearer price is a fifth of the balance.
    EXPECT_EQ(u.dinoPrice, 2500) << "the price caught up with the balance at start";
    EXPECT_TRUE(u.btnSpawnDinoCoin->activeSelf() && u.btnSpawnCharCoin->activeSelf());
    EXPECT_FALSE(u.btnSpawnDinoAds->activeSelf() || u.btnSpawnCharAds->activeSelf());
    EXPECT_EQ(Named("dev_FIGHT"), nullptr) << "no developer panel without its launch setting";
}

TEST_F(HudSceneTest, ButtonsAnswerPressesThroughThePointer) {
    Load(540, 1170, {0, 0, 540, 1170});
    const float balance = GlobalConfig::instance->GetCoin();
    const float price = ui().charPrice;
    const size_t allies = bm().liObjAlly.size();

    // Held: pressed (the renderer draws it sunk in); released over it: bought.
    const Vec2 c = RectOf(ui().btnSpawnCharCoin).Center();
    PointerAtScreen(Input::EventType::Down, c);
    EXPECT_TRUE(ui().btnSpawnCharCoin->GetComponent<Button>()->isPressed());
    EXPECT_TRUE(EventSystem::IsPointerOverUI()) << "the board leaves a press on the HUD alone";
    PointerAtScreen(Input::EventType::Up, c);
    EXPECT_FALSE(ui().btnSpawnCharCoin->GetComponent<Button>()->isPressed());
    ASSERT_EQ(bm().liObjAlly.size(), allies + 1);
    EXPECT_EQ(GlobalConfig::instance->GetCoin(), balance - price);
    EXPECT_EQ(ui().textCoin->text, Util::ConvertNumber(balance - price));

    // A press that slides off the button before the release buys nothing.
    const Vec2 d = RectOf(ui().btnSpawnDinoCoin).Center();
    PointerAtScreen(Input::EventType::Down, d);
    PointerAtScreen(Input::EventType::Move, {d.x, d.y + 400});
    PointerAtScreen(Input::EventType::Up, {d.x, d.y + 400});
    EXPECT_EQ(bm().liObjAlly.size(), allies + 1);

    const size_t children = ui().transform()->children().size();
    Tap(Named(HudBuilder::kSettings));
    EXPECT_EQ(ui().transform()->children().size(), children + 1) << "the settings popup opened over the HUD";

    Load(540, 1170, {0, 0, 540, 1170}, 0, 500);  // the first level brings its own allies
    Tap(ui().btnFight);
    EXPECT_EQ(bm().state, G_STATE::BATTLE);
    EXPECT_FALSE(ui().uiPrepare->activeInHierarchy());
}

TEST_F(HudSceneTest, LayoutStaysInsideTheSafeAreaWithoutOverlapsOnEveryPhoneShape) {
    struct Case {
        const char* what;
        int w, h;
        float dpi;
        Rect safe;
    };
    const Case cases[] = {
        {"540 x 1170 desktop window", 540, 1170, 110, {0, 0, 540, 1170}},
        {"16:9 phone", 1080, 1920, 440, {0, 0, 1080, 1920}},
        {"tall phone with a notch and a home bar", 1080, 2400, 400, {0, 63, 1080, 2400 - 63 - 132}},
        {"tablet", 1536, 2048, 264, {0, 0, 1536, 2048}},
        {"rounded corners left and right", 1440, 3120, 515, {40, 90, 1360, 3120 - 90 - 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Load(c.w, c.h, c.safe, 3, 1000, c.dpi);
        // The HUD lives in the panel fitted to the safe area, which holds the whole reference.
        auto* canvas = ui().GetComponentInParent<Canvas>();
        ASSERT_NE(canvas, nullptr);
        auto* panel = ui().GetComponent<RectTransform>();
        ASSERT_NE(panel, nullptr);
        EXPECT_TRUE(Inside(panel->ScreenRect(), c.safe));
        EXPECT_GE(panel->LocalRect().width, 1080 - 0.5f) << "the reference width always fits";
        EXPECT_GE(panel->LocalRect().height, 1920 - 0.5f) << "the reference height always fits";

        std::vector<Graphic*> drawn;
        EventSystem::CollectDrawList(drawn);
        for (Graphic* g : drawn) {
            if (g->GetComponentInParent<UIController>() != &ui()) continue;
            EXPECT_TRUE(Inside(g->GetComponent<RectTransform>()->ScreenRect(), c.safe))
                << g->gameObject->name;
        }
        // The things a thumb presses, and the top bar, never cover each other.
        std::vector<GameObject*> parts = {ui().btnFight,
                                          ui().btnSpawnDinoCoin,
                                          ui().btnSpawnCharCoin,
                                          Named(HudBuilder::kSettings),
                                          Named(HudBuilder::kCards),
                                          ui().lv->gameObject,
                                          ui().textCoin->transform()->parent()->gameObject,
                                          ui().liProgressItem[0]->transform()->parent()->gameObject};
        for (size_t i = 0; i < parts.size(); ++i)
            for (size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(Overlap(RectOf(parts[i]), RectOf(parts[j])))
                    << parts[i]->name << " and " << parts[j]->name;
        // Every button is big enough for a thumb: 7 mm or more each way on this screen.
        const float thumb = Screen::dpi / 25.4f * 7;
        for (GameObject* b : {ui().btnFight, ui().btnSpawnDinoCoin, ui().btnSpawnCharAds,
                              Named(HudBuilder::kSettings), Named(HudBuilder::kCards)}) {
            EXPECT_GE(RectOf(b).height, thumb) << b->name;
            EXPECT_GE(RectOf(b).width, thumb) << b->name;
        }
    }
}

TEST_F(HudSceneTest, DeveloperPanelOnlyWithItsLaunchSetting) {
    Application::SetSetting("dev-shortcuts", "1");
    Load(540, 1170, {0, 0, 540, 1170});
    EXPECT_NE(Named("dev_FIGHT"), nullptr);
    Application::SetSetting("dev-shortcuts", "0");
}

}  // namespace
