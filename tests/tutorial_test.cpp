// The tutorial: which step the stored value and the level call for, what each step shows and
// which shop button it leaves, the touches that move it on and what they store; then the game
// scene as a new player meets it, by touch.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "content/BattleScene.h"
#include "engine/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "hud_fixture.h"
#include "screens/Tutorial.h"

using namespace hud_test;

namespace {

class TutorialTest : public HudTest {
protected:
    // Level `lv` of a two-level design, the tutorial's pictures wired, the stored step set and
    // checked again as a lay-out does (after the shop's own refresh).
    Tutorial& Check(int storedStep, int lv) {
        BuildShopLevel(lv, 1000);
        Tutorial& t = *scene.tutorial;
        for (auto [field, name] : {std::pair{&t.blockBG, "blockBG"}, {&t.tutStep1, "tutStep1"},
                                   {&t.tutStep2, "tutStep2"}, {&t.handStep1, "handStep1"},
                                   {&t.handStep2, "handStep2"}})
            *field = GameObject::Create(name, ui().transform(), false);
        PlayerPrefs::SetInt(GameDefine::tutorial_step, storedStep);
        // Every shop button starts shown, so a row that leaves them alone is seen to.
        for (GameObject* b : ShopButtons()) b->SetActive(true);
        t.CheckTutorial();
        return t;
    }
    std::vector<GameObject*> ShopButtons() {
        return {ui().btnSpawnDinoCoin, ui().btnSpawnDinoAds, ui().btnSpawnCharCoin, ui().btnSpawnCharAds};
    }
    // What the tutorial shows, by field name, in declaration order.
    std::string Showing() {
        const Tutorial& t = *scene.tutorial;
        std::string out;
        for (auto [go, name] : {std::pair{t.blockBG, "blockBG"}, {t.tutStep1, "tutStep1"},
                                {t.tutStep2, "tutStep2"}, {t.handStep1, "handStep1"},
                                {t.handStep2, "handStep2"}})
            if (go->activeSelf()) out += std::string(out.empty() ? "" : " ") + name;
        return out;
    }
    static int Stored() { return PlayerPrefs::GetInt(GameDefine::tutorial_step, -1); }
    // A touch somewhere on the board's side of the screen, released a frame later.
    static void Touch() {
        PointerAtScreen(Input::EventType::Down, {300, 900});
        PointerAtScreen(Input::EventType::Up, {300, 900});
    }
};

TEST_F(TutorialTest, TheStoredStepAndTheLevelChooseWhatIsShownAndWhichShopButtonStays) {
    struct Case {
        int stored, lv;
        std::string shows;
        Shown shop;
    };
    const Shown all{true, true, true, true};
    const Case cases[] = {
        {0, 0, "", {false, false, false, false}},
        {1, 0, "blockBG handStep1", {false, false, true, false}},
        {2, 1, "blockBG handStep2", {true, false, false, false}},
        // No row holds: nothing shown, and the buttons keep what the shop gave them.
        {2, 0, "", all},
        {1, 1, "", all},
        {0, 1, "", all},
        {3, 0, "", all},
        {3, 1, "", all},
        {7, 0, "", all},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + " on level index " + std::to_string(c.lv));
        Again();
        const Tutorial& t = Check(c.stored, c.lv);
        EXPECT_EQ(t.tutorialStep, c.stored);
        EXPECT_EQ(Showing(), c.shows);
        EXPECT_EQ(ShownButtons(ui()), c.shop);
        EXPECT_EQ(Stored(), c.stored) << "a check never writes the step";
    }
}

TEST_F(TutorialTest, EachStepHidesOnATouchShowsItsPanelAQuarterSecondLaterAndStoresOnTheNext) {
    struct Case {
        int stored, lv;
        const char* panel;
        int storedAfter;
    };
    for (const Case& c : {Case{1, 0, "tutStep1", 2}, Case{2, 1, "tutStep2", 3}}) {
        SCOPED_TRACE(c.panel);
        Again();
        Check(c.stored, c.lv);
        Frames(10);
        EXPECT_NE(Showing(), "") << "waits for a touch";
        PointerAtScreen(Input::EventType::Down, {300, 900});
        EXPECT_EQ(Showing(), "");
        PointerAtScreen(Input::EventType::Up, {300, 900});
        Seconds(0.2f);
        EXPECT_EQ(Showing(), "") << "not before 0.25 s";
        Seconds(0.1f);
        EXPECT_EQ(Showing(), c.panel);
        EXPECT_EQ(Stored(), c.stored);
        Frames(20);
        EXPECT_EQ(Showing(), c.panel) << "stays until the next touch";
        Touch();
        EXPECT_EQ(Showing(), "");
        EXPECT_EQ(Stored(), c.storedAfter);
        // The shop button the step left stays as it was: only the shop refreshes it.
        EXPECT_EQ(ShownButtons(ui()).charCoin, c.lv == 0);
        EXPECT_EQ(ShownButtons(ui()).dinoCoin, c.lv == 1);
        Touch();
        EXPECT_EQ(Stored(), c.storedAfter) << "the step is done; later touches store nothing";
    }
}

// A fresh install: the first touch stores 1 and, on the same level, the warrior step follows
// once the finger is up. A loss after that lays the first level out again with the same step.
TEST_F(TutorialTest, FirstTouchStoresOneAndTheWarriorStepFollowsOnTheSameLevelAndAfterALoss) {
    Check(0, 0);
    PointerAtScreen(Input::EventType::Down, {300, 900});
    EXPECT_EQ(Stored(), 1);
    EXPECT_EQ(Showing(), "") << "nothing while the finger is down";
    PointerAtScreen(Input::EventType::Up, {300, 900});
    Frames(2);
    EXPECT_EQ(Showing(), "blockBG handStep1");
    EXPECT_EQ(ShownButtons(ui()), (Shown{false, false, true, false}));
    EXPECT_EQ(scene.tutorial->tutorialStep, 1) << "the softer bites start on this level";

    // Lost: the same level again, the step not done, so it shows again.
    bm().ReloadLevel();
    EXPECT_EQ(Showing(), "blockBG handStep1");
    EXPECT_EQ(Stored(), 1);
}

// A first touch that ends in a battle (a press the tutorial did not catch) leaves the warrior
// step to the next lay-out of the first level.
TEST_F(TutorialTest, FirstTouchDuringTheBattleLeavesTheNextStepToTheNextLayout) {
    Check(0, 0);
    PointerAtScreen(Input::EventType::Down, {300, 900});
    bm().state = G_STATE::BATTLE;
    PointerAtScreen(Input::EventType::Up, {300, 900});
    Frames(2);
    EXPECT_EQ(Showing(), "");
    EXPECT_EQ(Stored(), 1);
    bm().ReloadLevel();
    EXPECT_EQ(Showing(), "blockBG handStep1");
}

// A step left waiting when the next level is laid out must not answer the next step's touches.
TEST_F(TutorialTest, ANewCheckEndsTheStepThatWasWaiting) {
    Check(1, 0);
    PlayerPrefs::SetInt(GameDefine::tutorial_step, 2);
    PlayerPrefs::SetInt("lv", 1);
    scene.tutorial->CheckTutorial();
    EXPECT_EQ(Showing(), "blockBG handStep2");
    Touch();
    Seconds(0.3f);
    EXPECT_EQ(Showing(), "tutStep2");
    Touch();
    EXPECT_EQ(Stored(), 3) << "the warrior step, ended, stored nothing over it";
}

// The real game scene from a fresh install, by touch.
class TutorialSceneTest : public battle_test::GameSceneTest {
protected:
    TutorialSceneTest() : GameSceneTest(3) {}
    static Tutorial& tut() { return *Tutorial::instance; }
    // The hand's fingertip (the bottom middle of its picture) is over the button's top half,
    // all through its tapping motion.
    static void ExpectPointsAt(GameObject* hand, GameObject* button) {
        const Rect b = button->GetComponent<RectTransform>()->ScreenRect();
        for (int i = 0; i < 10; ++i) {
            const Rect h = hand->GetComponent<RectTransform>()->ScreenRect();
            EXPECT_GT(h.x + h.width * 0.5f, b.x);
            EXPECT_LT(h.x + h.width * 0.5f, b.x + b.width);
            EXPECT_GT(h.y, b.y + b.height * 0.5f);
            EXPECT_LT(h.y, b.y + b.height * 1.2f);
            Frames(4);
        }
    }
};

TEST_F(TutorialSceneTest, ANewPlayerIsLedToTheWarriorButtonAndTheTouchOnItBuys) {
    ASSERT_EQ(GlobalConfig::instance->GetLv(), 0);
    for (GameObject* b : {ui().btnSpawnCharCoin, ui().btnSpawnCharAds, ui().btnSpawnDinoCoin, ui().btnSpawnDinoAds})
        EXPECT_FALSE(b->activeSelf());
    for (GameObject* go : {tut().blockBG, tut().handStep1, tut().handStep2, tut().tutStep1, tut().tutStep2})
        EXPECT_FALSE(go->activeInHierarchy());

    // The first touch, even on the fight button, is the tutorial's: no battle starts.
    Tap(CentreOf(ui().btnFight));
    Frames(2);
    EXPECT_EQ(bm().state, G_STATE::PREPARE);
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::tutorial_step, 0), 1);
    EXPECT_TRUE(tut().blockBG->activeInHierarchy());
    EXPECT_TRUE(tut().handStep1->activeInHierarchy());
    ASSERT_TRUE(ui().btnSpawnCharCoin->activeInHierarchy());

    // The dimmed background keeps a press off the fight button, not off the one it lights.
    Graphic* overFight = EventSystem::RaycastTop(CentreOf(ui().btnFight));
    ASSERT_NE(overFight, nullptr);
    EXPECT_TRUE(overFight->transform()->IsChildOf(&tut().blockBG->transform));
    Graphic* overWarrior = EventSystem::RaycastTop(CentreOf(ui().btnSpawnCharCoin));
    ASSERT_NE(overWarrior, nullptr);
    EXPECT_TRUE(overWarrior->transform()->IsChildOf(&ui().btnSpawnCharCoin->transform));

    ExpectPointsAt(tut().handStep1, ui().btnSpawnCharCoin);

    const size_t allies = bm().liObjAlly.size();
    Tap(CentreOf(ui().btnSpawnCharCoin));
    EXPECT_EQ(bm().liObjAlly.size(), allies + 1) << "the touch where the hand points buys a warrior";
    EXPECT_FALSE(tut().blockBG->activeInHierarchy());
    Seconds(0.3f);
    EXPECT_TRUE(tut().tutStep1->activeInHierarchy());
    Tap({540, 1400});
    EXPECT_FALSE(tut().tutStep1->activeInHierarchy());
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::tutorial_step, 0), 2);
}

TEST_F(TutorialSceneTest, OnTheSecondLevelTheHandPointsAtTheDinosaurButtonAndItsTouchBuys) {
    Restart([] {
        PlayerPrefs::SetInt(GameDefine::is_first_opened, 1);
        PlayerPrefs::SetInt(GameDefine::tutorial_step, 2);
        PlayerPrefs::SetInt("lv", 1);
        PlayerPrefs::SetFloat("coin", 2000);
    });
    ASSERT_TRUE(tut().handStep2->activeInHierarchy());
    EXPECT_FALSE(tut().handStep1->activeInHierarchy());
    ExpectPointsAt(tut().handStep2, ui().btnSpawnDinoCoin);
    const size_t allies = bm().liObjAlly.size();
    Tap(CentreOf(ui().btnSpawnDinoCoin));
    EXPECT_EQ(bm().liObjAlly.size(), allies + 1);
    EXPECT_EQ(bm().liAllyPosObj[13], bm().liObjAlly.back()) << "the second level's first dinosaur goes to 13";
    Seconds(0.3f);
    EXPECT_TRUE(tut().tutStep2->activeInHierarchy());
    Tap({540, 1400});
    EXPECT_EQ(PlayerPrefs::GetInt(GameDefine::tutorial_step, 0), 3);
}

}  // namespace
