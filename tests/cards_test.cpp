// The card collection and the new-card popup in the game scene: what a first start shows, the
// tabs, the unlock flags read once per popup, the flight out of and back into the card button
// with its pulse, the list pinned while the popup grows, the popup a merge to a new level opens,
// and the list's scrolling by finger.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEvent.h"
#include "battle_fixture.h"
#include "content/BattleScene.h"
#include "content/ButtonPulse.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "progress/Util.h"
#include "screens/CardItem.h"
#include "screens/CardUI.h"
#include "screens/NewCardUI.h"
#include "screens/PopupMotion.h"

namespace {

class CardsTest : public battle_test::GameSceneTest {
protected:
    // A new player past the tutorial, with the rate prompt already answered.
    CardsTest()
        : GameSceneTest(5, [] {
              PlayerPrefs::SetInt(GameDefine::tutorial_step, 3);
              PlayerPrefs::SetInt(GameDefine::is_show_rate, 1);
          }) {}
    template <class T>
    static std::vector<T*> Open() {
        std::vector<T*> out;
        for (Transform* c : ui().transform()->children())
            if (auto* p = c->gameObject->GetComponent<T>(); p && !c->gameObject->isDestroyed()) out.push_back(p);
        return out;
    }
    static CardUI& OpenCollection() {
        ui().ShowUICard();
        Frames(1);
        std::vector<CardUI*> open = Open<CardUI>();
        EXPECT_FALSE(open.empty());
        return *open.back();
    }
    static GameObject* Named(GameObject* root, const std::string& name) {
        for (Transform* c : root->transform.children()) {
            if (c->gameObject->name == name) return c->gameObject;
            if (GameObject* g = Named(c->gameObject, name)) return g;
        }
        return nullptr;
    }
    static bool Pulsing() {
        const Animator* a = ui().btnCardAnim;
        return a->stateName() == ButtonPulse::kState && a->time() < ButtonPulse::kLength;
    }
};

TEST_F(CardsTest, FirstStartShowsTheTwoLevelOneCardsUnlockedOnTheDinosaurTab) {
    CardUI& cards = OpenCollection();
    ASSERT_EQ(cards.dinoItems().size(), 10u);
    ASSERT_EQ(cards.charItems().size(), 10u);
    EXPECT_TRUE(cards.dinoCards->activeSelf());
    EXPECT_TRUE(cards.tagDino->activeSelf());
    EXPECT_FALSE(cards.charCards->activeSelf());
    EXPECT_FALSE(cards.tagChar->activeSelf());
    for (const std::vector<CardItem*>* list : {&cards.dinoItems(), &cards.charItems()})
        for (size_t i = 0; i < list->size(); ++i) {
            const CardItem& item = *(*list)[i];
            SCOPED_TRACE(item.itemName->text);
            EXPECT_EQ(item.isUnlocked(), i == 0);
            EXPECT_EQ(item.activeState->activeSelf(), i == 0);
            EXPECT_EQ(item.lockState->activeSelf(), i != 0);
            EXPECT_NE(item.iconActive->sprite, nullptr);
            EXPECT_NE(item.iconLock->sprite, nullptr);
            EXPECT_NE(item.iconLock->sprite, item.iconActive->sprite);
        }
    // The catalogue's names and numbers, large ones shortened.
    struct Case {
        const CardItem* item;
        const char *name, *hp, *atk;
    };
    const Case cases[] = {
        {cards.dinoItems()[0], "Hatchling", "120", "12"},
        {cards.dinoItems()[5], "Thunderhorn", "4900", "490"},
        {cards.dinoItems()[6], "Blazeclaw", "10K", "1000"},
        {cards.dinoItems()[9], "Titan Rex", "95K", "9500"},
        {cards.charItems()[0], "Recruit", "70", "15"},
        {cards.charItems()[9], "Legend", "55K", "12K"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.item->itemName->text, c.name);
        EXPECT_EQ(c.item->textHp->text, c.hp) << c.name;
        EXPECT_EQ(c.item->textAtk->text, c.atk) << c.name;
    }
}

TEST_F(CardsTest, TabsSwitchPagesWithoutRebuildingAndANewCollectionStartsOnTheDinosaurs) {
    CardUI& cards = OpenCollection();
    Seconds(0.4f);
    const CardItem* first = cards.charItems()[0];
    Tap(CentreOf(Named(cards.gameObject, "btnTabChar")));
    EXPECT_TRUE(cards.charCards->activeSelf());
    EXPECT_TRUE(cards.tagChar->activeSelf());
    EXPECT_FALSE(cards.dinoCards->activeSelf());
    EXPECT_FALSE(cards.tagDino->activeSelf());
    EXPECT_EQ(cards.charItems()[0], first);
    EXPECT_EQ(cards.charItems().size(), 10u);
    EXPECT_EQ(cards.charContainer->children().size(), 10u) << "no second list under the first";
    Tap(CentreOf(Named(cards.gameObject, "btnTabDino")));
    EXPECT_TRUE(cards.dinoCards->activeSelf());
    Tap(CentreOf(Named(cards.gameObject, "btnTabChar")));

    cards.OnClickClose();
    Seconds(0.4f);
    CardUI& again = OpenCollection();
    EXPECT_TRUE(again.dinoCards->activeSelf());
    EXPECT_FALSE(again.charCards->activeSelf());
}

TEST_F(CardsTest, ACardUnlockedWhileOpenShowsUnlockedOnlyInTheNextCollection) {
    CardUI& cards = OpenCollection();
    Util::SetUnlock(CharacterType::DINOSAUR, 3);
    Frames(5);
    EXPECT_FALSE(cards.dinoItems()[3]->isUnlocked());
    EXPECT_TRUE(cards.dinoItems()[3]->lockState->activeSelf());
    cards.OnClickClose();
    Seconds(0.4f);
    EXPECT_TRUE(Open<CardUI>().empty());
    EXPECT_TRUE(OpenCollection().dinoItems()[3]->activeState->activeSelf());
}

TEST_F(CardsTest, TheCollectionFliesOutOfTheCardButtonWithItsListPinnedAndBackIntoItWithAPulse) {
    Seconds(0.5f);  // the card button's own pulse of the scene's start is over
    CardUI& cards = OpenCollection();
    auto* rt = cards.GetComponent<RectTransform>();
    // One frame into its flight from the card button towards the middle of the screen.
    const Vec2 icon = CentreOf(ui().cardIcon->gameObject);
    const Vec2 middle{Screen::width * 0.5f, Screen::height * 0.5f};
    const Vec2 now = rt->ScreenRect().Center();
    const float flown = (now - icon).x / (middle - icon).x;
    EXPECT_GT(flown, 0);
    EXPECT_LT(flown, 0.2f) << "starts on the card button";
    EXPECT_NEAR((now - icon).y / (middle - icon).y, flown, 0.01f) << "on the straight line";
    EXPECT_LT(cards.transform()->localScale().x, 0.2f);
    // Scrolling while it grows moves nothing: the list stays at its start.
    EXPECT_FALSE(cards.dinoScroll->vertical);
    cards.dinoScroll->content->anchoredPosition.y = 300;
    Frames(2);
    EXPECT_EQ(cards.dinoScroll->content->anchoredPosition.y, 0);
    Seconds(0.3f);
    EXPECT_EQ(cards.transform()->localScale().x, 1);
    EXPECT_NEAR(rt->anchoredPosition.x, 0, 1e-3f);
    EXPECT_NEAR(rt->anchoredPosition.y, 0, 1e-3f);
    EXPECT_TRUE(cards.dinoScroll->vertical);
    EXPECT_FALSE(Pulsing());

    GameObject* go = cards.gameObject;
    Tap(CentreOf(Named(go, "btnClose")));
    Seconds(0.2f);
    EXPECT_FALSE(go->isDestroyed());
    EXPECT_FALSE(Pulsing()) << "not before it has shrunk into the button";
    Seconds(0.12f);
    EXPECT_TRUE(Open<CardUI>().empty());
    EXPECT_TRUE(Pulsing());
}

TEST_F(CardsTest, AMergeToANewLevelPresentsItsCardAfterFourTenthsOfASecondWithTheKindsTitle) {
    struct Case {
        const char* kind;
        int lv;
        const char *title, *name, *hp;
        bool shown;
    };
    const Case cases[] = {
        {"DINOSAUR", 1, "NEW DINOSAUR", "Raptor", "250", true},
        {"CHARACTER", 3, "NEW WARRIOR", "Sharpshooter", "650", true},
        {"CHARACTER", 3, "", "", "", false},  // level 4 already reached
    };
    auto* merge = bm().gameObject->GetComponent<BattleEvent>();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + std::to_string(c.lv));
        BattleObj* a = bm().SpawnBattleObj(c.kind, 0, ObjType::ALLY, c.lv);
        BattleObj* b = bm().SpawnBattleObj(c.kind, 1, ObjType::ALLY, c.lv);
        merge->UpgradeLv(a, b);
        Seconds(0.36f);
        EXPECT_TRUE(Open<NewCardUI>().empty()) << "not yet";
        Seconds(0.1f);
        std::vector<NewCardUI*> open = Open<NewCardUI>();
        ASSERT_EQ(open.size(), c.shown ? 1u : 0u);
        if (!c.shown) continue;
        NewCardUI& card = *open[0];
        EXPECT_EQ(card.title->text, c.title);
        EXPECT_EQ(card.cardName->text, c.name);
        EXPECT_EQ(card.textHp->text, c.hp);
        EXPECT_NE(card.iconActive->sprite, nullptr);
        Seconds(0.35f);
        EXPECT_EQ(card.transform()->localScale().x, 1) << "grown in place";

        GameObject* go = card.gameObject;
        const Vec2 icon = CentreOf(ui().cardIcon->gameObject);
        auto distance = [&] {
            const Vec2 d = go->GetComponent<RectTransform>()->ScreenRect().Center() - icon;
            return std::sqrt(d.x * d.x + d.y * d.y);
        };
        const float before = distance();
        Tap(CentreOf(Named(go, "btnClose")));
        EXPECT_FALSE(card.bg->activeSelf()) << "the card flies on its own";
        Seconds(0.15f);
        EXPECT_LT(distance(), before * 0.75f) << "on its way to the card button";
        Seconds(0.2f);
        EXPECT_TRUE(Open<NewCardUI>().empty());
        EXPECT_TRUE(Pulsing());
        bm().ReloadLevel();
    }
}

// The dinosaur list on a phone: the finger moves it one to one, it glides on after a flick and
// stops at both ends; a tap on a card moves nothing.
TEST_F(CardsTest, TheListScrollsByFingerGlidesAfterAFlickAndStopsAtItsEnds) {
    CardUI& cards = OpenCollection();
    Seconds(0.4f);
    ScrollRect& scroll = *cards.dinoScroll;
    RectTransform& content = *scroll.content;
    const float travel = scroll.Travel().y;
    ASSERT_GT(travel, 300) << "ten cards in rows of three are taller than the list";
    const float k = scroll.GetComponent<RectTransform>()->canvas()->scaleFactor();
    const Vec2 at = CentreOf(cards.dinoItems()[4]->gameObject);

    // A tap (even a shaky one, under the drag threshold) stays a tap.
    PointerAtScreen(Input::EventType::Down, at);
    PointerAtScreen(Input::EventType::Move, {at.x + 4, at.y + 6});
    PointerAtScreen(Input::EventType::Up, {at.x + 4, at.y + 6});
    Frames(10);
    EXPECT_EQ(content.anchoredPosition.y, 0);
    EXPECT_EQ(Open<CardUI>().size(), 1u) << "and opens nothing";

    // A slow drag up by 200 px past the threshold: the list follows the finger and stays.
    const float threshold = EventSystem::DragThreshold();
    PointerAtScreen(Input::EventType::Down, at);
    PointerAtScreen(Input::EventType::Move, {at.x, at.y + threshold + 1});
    for (int i = 1; i <= 10; ++i) PointerAtScreen(Input::EventType::Move, {at.x, at.y + threshold + 1 + 20.0f * i});
    Frames(30);  // held still: the glide speed dies away
    PointerAtScreen(Input::EventType::Up, {at.x, at.y + threshold + 201});
    EXPECT_NEAR(content.anchoredPosition.y, 200 / k, 0.5f);
    Frames(30);
    EXPECT_NEAR(content.anchoredPosition.y, 200 / k, 1.0f) << "let go at rest, it stays";

    // A flick down: the list glides on after the finger leaves and stops at the top.
    PointerAtScreen(Input::EventType::Down, at);
    for (int i = 1; i <= 4; ++i) PointerAtScreen(Input::EventType::Move, {at.x, at.y - 40.0f * i});
    PointerAtScreen(Input::EventType::Up, {at.x, at.y - 160});
    const float released = content.anchoredPosition.y;
    EXPECT_GT(released, 0);
    Frames(60);
    EXPECT_EQ(content.anchoredPosition.y, 0) << "glided on to the top and stopped there";
    EXPECT_EQ(scroll.velocity.y, 0);

    // A long fast flick up: it glides past where the finger left it, and stops at the bottom.
    PointerAtScreen(Input::EventType::Down, at);
    for (int i = 1; i <= 4; ++i) PointerAtScreen(Input::EventType::Move, {at.x, at.y + 60.0f * i});
    PointerAtScreen(Input::EventType::Up, {at.x, at.y + 240});
    const float left = content.anchoredPosition.y;
    Frames(3);
    EXPECT_GT(content.anchoredPosition.y, left) << "glides on";
    for (int n = 0; n < 5; ++n) {
        PointerAtScreen(Input::EventType::Down, at);
        for (int i = 1; i <= 4; ++i) PointerAtScreen(Input::EventType::Move, {at.x, at.y + 150.0f * i});
        PointerAtScreen(Input::EventType::Up, {at.x, at.y + 600});
    }
    Frames(120);
    EXPECT_FLOAT_EQ(content.anchoredPosition.y, travel);
}

// On a phone with a cut-out at the top the whole collection, its list included, stays below
// it: the popup lives on the HUD canvas, which keeps to the safe area.
TEST_F(CardsTest, OnANotchedPhoneTheListStaysBelowTheCutOut) {
    struct Case {
        const char* what;
        int w, h;
        Rect safe;
    };
    const Case cases[] = {
        {"90 px cut-out", 1080, 2340, {0, 0, 1080, 2250}},
        {"cut-out and home bar", 1170, 2532, {0, 102, 1170, 2289}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::Set(c.w, c.h, 460);
        Screen::SetSafeArea(c.safe);
        Restart([] { PlayerPrefs::SetInt(GameDefine::tutorial_step, 3); });
        CardUI& cards = OpenCollection();
        Seconds(0.4f);
        const float safeTop = c.safe.y + c.safe.height;
        const Rect list = cards.dinoScroll->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LE(list.y + list.height, safeTop);
        EXPECT_GE(list.y, c.safe.y);
        const Rect first = cards.dinoItems()[0]->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LE(first.y + first.height, list.y + list.height + 0.5f) << "the first row starts inside the list";
        const Rect close = Named(cards.gameObject, "btnClose")->GetComponent<RectTransform>()->ScreenRect();
        EXPECT_LE(close.y + close.height, safeTop + 0.5f);
    }
}

}  // namespace
