// The game scene "GamePlay" as the game builds it: every scene field of the battle wired, the
// board geometry the board input relies on, and a level played through to its end with the
// real unit templates.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "battle_fixture.h"
#include "content/BattleScene.h"
#include "content/DevShortcuts.h"
#include "content/SceneTunables.h"
#include "content/TeamMarker.h"
#include "content/UnitHud.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace {

using battle_test::BattleDriver;

class ContentSceneTest : public ::testing::Test, public BattleDriver {
protected:
    void SetUp() override {
        Engine::Reset();
        prefs = std::make_unique<ScopedMemoryPrefs>();
        // Past the tutorial: on a fresh install the first touch would be the tutorial's.
        PlayerPrefs::SetInt(GameDefine::tutorial_step, 3);
        Random::InitState(7);
        Screen::Set(540, 1170, 440);
        Screen::SetSafeArea({0, 0, 540, 1170});
        BattleScene::Register();
        SceneManager::LoadScene(BattleScene::kSceneName);
        Frames(1);
    }
    void TearDown() override {
        Engine::Reset();
        prefs.reset();
    }
    static Button* DevButton(const std::string& label) {
        std::vector<Button*> buttons;
        Engine::FindObjectsOfType(buttons);
        for (Button* b : buttons)
            if (b->gameObject->name == "dev_" + label) return b;
        return nullptr;
    }
    std::unique_ptr<ScopedMemoryPrefs> prefs;
};

TEST_F(ContentSceneTest, EverySceneFieldOfTheBattleIsWired) {
    ASSERT_NE(BattleManager::instance, nullptr);
    BattleManager& b = bm();
    EXPECT_NE(b.cam, nullptr);
    EXPECT_EQ(b.cam, Camera::main());
    EXPECT_NE(b.camFollow, nullptr);
    EXPECT_NE(b.cube, nullptr);
    EXPECT_NE(b.pointSelect, nullptr);
    EXPECT_NE(b.grid, nullptr);
    EXPECT_NE(b.worldCanvas, nullptr);
    ASSERT_NE(b.worldCanvas->gameObject->GetComponent<Canvas>(), nullptr);
    EXPECT_EQ(b.worldCanvas->gameObject->GetComponent<Canvas>()->renderMode, Canvas::RenderMode::WorldSpace);
    EXPECT_NE(b.confettiEfx, nullptr);
    EXPECT_EQ(b.liAllyPos.size(), 15u);
    EXPECT_EQ(b.liEnemyPos.size(), 15u);
    EXPECT_NE(b.gameObject->GetComponent<BattleEvent>(), nullptr);

    ASSERT_NE(GlobalConfig::instance, nullptr);
    EXPECT_EQ(GlobalConfig::instance->liDinoCard.size(), 10u);
    EXPECT_EQ(GlobalConfig::instance->liCharCard.size(), 10u);
    EXPECT_TRUE(GlobalConfig::instance->spHpAlly && GlobalConfig::instance->spHpEnemy);
    ASSERT_NE(SoundManager::instance, nullptr);
    EXPECT_TRUE(SoundManager::instance->victorySound && SoundManager::instance->defeatSound &&
                SoundManager::instance->btnSound && SoundManager::instance->audioSource);
    ASSERT_NE(UIController::instance, nullptr);
    EXPECT_TRUE(UIController::instance->lv && UIController::instance->textCoin &&
                UIController::instance->uiPrepare);
    EXPECT_NE(Tutorial::instance, nullptr);

    // The first level is laid out from the design, and the grid is up while preparing.
    EXPECT_EQ(UIController::instance->lv->text, "LEVEL 1");
    EXPECT_EQ(b.state, G_STATE::PREPARE);
    EXPECT_TRUE(b.grid->activeInHierarchy());
    EXPECT_FALSE(b.liObjAlly.empty());
    EXPECT_FALSE(b.liObjEnemy.empty());
}

TEST_F(ContentSceneTest, SlotsAreThreeRowsOfFiveOnTheBoardLayer) {
    const BattleManager& b = bm();
    const Vec3 s0 = b.liAllyPos[0]->position(), s1 = b.liAllyPos[1]->position(),
               s5 = b.liAllyPos[5]->position();
    EXPECT_FLOAT_EQ(s1.z, s0.z) << "slot 1 is slot 0's neighbour along x";
    EXPECT_GT(std::fabs(s1.x - s0.x), 1.0f);
    EXPECT_FLOAT_EQ(s5.x, s0.x) << "slot 5 is slot 0's neighbour along z";
    EXPECT_GT(std::fabs(s5.z - s0.z), 1.0f);
    std::set<std::pair<float, float>> seen;
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        for (const std::vector<Transform*>* side : {&b.liAllyPos, &b.liEnemyPos}) {
            const Vec3 p = (*side)[static_cast<size_t>(i)]->position();
            EXPECT_TRUE(seen.insert({p.x, p.z}).second) << "every slot has its own place";
            // The board input finds this slot under it on layer 8.
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({p + Vec3{0, 5, 0}, {0, -1, 0}}, hit, Physics::kInfinity, 1 << 8));
            EXPECT_NEAR(hit.point.x, p.x, 1e-4f);
        }
        // Allies toward the camera, enemies beyond the middle.
        EXPECT_LT(b.liAllyPos[static_cast<size_t>(i)]->position().z, 0.0f);
        EXPECT_GT(b.liEnemyPos[static_cast<size_t>(i)]->position().z, 0.0f);
    }
    // A ray that meets nothing gives the origin, which must select no slot.
    EXPECT_EQ(bm().gameObject->GetComponent<BattleEvent>()->GetAllyPos(Vec3::Zero()), -1);
    // Every slot of the first rows is seen on a portrait phone.
    for (const std::vector<Transform*>* side : {&b.liAllyPos, &b.liEnemyPos})
        for (Transform* t : *side) {
            const Vec3 s = b.cam->WorldToScreenPoint(t->position());
            EXPECT_TRUE(s.x > 0 && s.x < 540 && s.y > 0 && s.y < 1170 && s.z > 0) << t->gameObject->name;
        }
}

// Lifted without moving, every ally unit shows the highlight on its own slot, above the tile:
// the drop ray through the lifted unit sees the slot it stands over.
TEST_F(ContentSceneTest, AHeldUnitHighlightsTheSlotBelowIt) {
    EXPECT_FLOAT_EQ(RemoteConfig::instance->ZSelected, SceneTunables::kZSelected);
    auto* input = bm().gameObject->GetComponent<BattleEvent>();
    for (int slot : {0, 2, 4, 5, 7, 9, 10, 12, 14}) {
        SCOPED_TRACE(slot);
        if (!On(slot)) {
            bm().SpawnBattleObj("DINOSAUR", slot, ObjType::ALLY, 3);
            Frames(15);
        }
        BattleObj* unit = On(slot);
        ASSERT_NE(unit, nullptr);
        Pointer(Input::EventType::Down, SlotPos(slot));
        Pointer(Input::EventType::Move, SlotPos(slot));
        EXPECT_EQ(input->currBObj, unit);
        EXPECT_EQ(unit->mesh->material, unit->outline);
        EXPECT_GT(unit->transform()->position().y, 0.9f) << "lifted";
        const Vec3 h = bm().pointSelect->position();
        EXPECT_NEAR(h.x, SlotPos(slot).x, 1e-3f);
        EXPECT_NEAR(h.z, SlotPos(slot).z, 1e-3f);
        EXPECT_GT(h.y, 0.1f) << "above the tile top, so it can be seen";
        Pointer(Input::EventType::Up, SlotPos(slot));
        EXPECT_EQ(On(slot), unit) << "put back on its own slot";
        EXPECT_EQ(unit->mesh->material, unit->normal);
        EXPECT_GT(bm().pointSelect->position().y, 500.0f) << "out of sight again";
    }
}

// Both sides share the unit templates: the disc under each unit tells them apart, and goes
// with the unit's death.
TEST_F(ContentSceneTest, EachSideStandsOnItsOwnColour) {
    Frames(1);
    ASSERT_FALSE(bm().liObjAlly.empty());
    ASSERT_FALSE(bm().liObjEnemy.empty());
    for (auto* list : {&bm().liObjAlly, &bm().liObjEnemy})
        for (BattleObj* u : *list) {
            auto* marker = u->GetComponent<TeamMarker>();
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->disc->material,
                      list == &bm().liObjAlly ? TeamMarker::AllyMaterial() : TeamMarker::EnemyMaterial());
            EXPECT_TRUE(marker->disc->gameObject->activeInHierarchy());
        }
    BattleObj* enemy = bm().liObjEnemy.front();
    enemy->GetAtk(1000000);
    Frames(1);
    EXPECT_FALSE(enemy->GetComponent<TeamMarker>()->disc->gameObject->activeSelf());
}

// In the preparation every bar shows whole; in the fight a unit at full hp shows only its
// badge, unfaded, and a bar is at full strength just after a hit and faded once the unit is
// left alone.
TEST_F(ContentSceneTest, InTheFightTheBarsOfUnitsBeingHitStandOut) {
    Frames(1);
    auto* unit = dynamic_cast<CombatUnit*>(bm().liObjEnemy.front());
    ASSERT_NE(unit, nullptr);
    GameObject* back = unit->hpObj->transform.Find(UnitHud::kBackName)->gameObject;
    auto* group = unit->hpObj->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_TRUE(unit->hpBar->gameObject->activeSelf());
    EXPECT_EQ(group->alpha, 1.0f);

    bm().state = G_STATE::END;  // past the fight button, with nobody but this test hitting
    Frames(1);
    EXPECT_FALSE(back->activeSelf()) << "full hp: the badge alone";
    EXPECT_FALSE(unit->hpBar->gameObject->activeSelf());
    Frames(static_cast<int>((TeamMarker::kHitShownSeconds + TeamMarker::kFadeSeconds) / 0.02f) + 2);
    EXPECT_EQ(group->alpha, 1.0f) << "the badge alone stays at full strength";

    unit->SetHp(unit->Hp() - 1);
    Frames(1);
    EXPECT_TRUE(back->activeSelf());
    EXPECT_TRUE(unit->hpBar->gameObject->activeSelf());
    EXPECT_EQ(group->alpha, 1.0f) << "just hit";
    Frames(static_cast<int>((TeamMarker::kHitShownSeconds + TeamMarker::kFadeSeconds) / 0.02f) + 2);
    EXPECT_FLOAT_EQ(group->alpha, TeamMarker::kRestAlpha) << "left alone";
    EXPECT_TRUE(back->activeSelf()) << "a hurt unit keeps its bar";
    unit->SetHp(unit->Hp() - 1);
    Frames(1);
    EXPECT_EQ(group->alpha, 1.0f) << "hit again";
}

// Once the fight starts the board no longer answers touches: a press on an ally lifts nothing
// until the next level is laid out.
TEST_F(ContentSceneTest, TouchesDuringTheFightLiftNoUnit) {
    auto* input = bm().gameObject->GetComponent<BattleEvent>();
    int slot = -1;
    for (int i = 0; i < 15 && slot < 0; ++i)
        if (On(i)) slot = i;
    ASSERT_GE(slot, 0) << "the first level brings its own allies";
    Fight();
    BattleObj* unit = On(slot);
    const Vec3 before = unit->transform()->position();
    Pointer(Input::EventType::Down, before);
    Pointer(Input::EventType::Move, before + Vec3{0.5f, 0, 0.5f});
    EXPECT_EQ(input->currBObj, nullptr);
    EXPECT_LT(unit->transform()->position().y, 0.5f) << "not lifted";
    Pointer(Input::EventType::Up, before);
    bm().ReloadLevel();
    Pointer(Input::EventType::Down, SlotPos(slot));
    EXPECT_NE(input->currBObj, nullptr) << "the laid-out level answers again";
    Pointer(Input::EventType::Up, SlotPos(slot));
}

// The first level through the fight button: the real templates bite, shoot, drop coins, die,
// and the battle ends with a win and confetti.
TEST_F(ContentSceneTest, TheFirstLevelIsFoughtToAWinWithTheRealTemplates) {
    Fight();
    EXPECT_EQ(bm().state, G_STATE::BATTLE);
    EXPECT_FALSE(bm().grid->activeInHierarchy()) << "the grid goes with the fight";

    std::set<std::string> allyStates;
    bool bulletSeen = false, labelSeen = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            for (BattleObj* u : bm().liObjAlly)
                allyStates.insert(static_cast<CombatUnit*>(u)->anim->stateName());
            bulletSeen = bulletSeen || ObjectPool::CountActive(GameDefine::prefix_bullet + "1") > 0;
            labelSeen = labelSeen || ObjectPool::CountActive(GameDefine::drop_money) > 0;
            return bm().state == G_STATE::END;
        },
        60));
    EXPECT_EQ(bm().result, GAME_RESULT::WIN);
    EXPECT_TRUE(bulletSeen);
    EXPECT_TRUE(labelSeen);
    EXPECT_GT(bm().coinEarn, 0.0f);
    EXPECT_TRUE(allyStates.count("Attack")) << "shots and bites come from the attack clips";
    Frames(5);
    EXPECT_TRUE(bm().confettiEfx->isPlaying());
    for (BattleObj* u : bm().liObjAlly)
        if (!u->isDie) {
            EXPECT_EQ(static_cast<CombatUnit*>(u)->anim->stateName(), "Victory");
        }
    Frames(100);
    EXPECT_EQ(ObjectPool::CountActive(GameDefine::drop_money), 0) << "spent labels went back to their pool";
    bm().NextLevel();
    EXPECT_EQ(UIController::instance->lv->text, "LEVEL 2");
}

// The developer panel: free units for the next empty slot, the fight, and "next" at the end.
TEST_F(ContentSceneTest, DevShortcutsBuyFreeUnitsFightAndMoveOn) {
    if (!DevButton("FIGHT"))
        DevShortcuts::Build(UIController::instance->transform(),
                            &UIController::instance->uiPrepare->transform);
    Button* dino = DevButton("+ DINO");
    Button* warrior = DevButton("+ WARRIOR");
    Button* fight = DevButton("FIGHT");
    ASSERT_TRUE(dino && warrior && fight);
    const size_t before = bm().liObjAlly.size();
    const float coins = bm().Coin();
    dino->Click();
    warrior->Click();
    ASSERT_EQ(bm().liObjAlly.size(), before + 2);
    EXPECT_EQ(bm().liObjAlly[before]->detail.charType, CharacterType::DINOSAUR);
    EXPECT_EQ(bm().liObjAlly[before + 1]->detail.charType, CharacterType::CHARACTER);
    EXPECT_EQ(bm().Coin(), coins) << "a developer shortcut, not the shop";
    EXPECT_EQ(ObjectPool::CountActive(GameDefine::summon_vfx), 2);

    fight->Click();
    EXPECT_EQ(bm().state, G_STATE::BATTLE);
    ASSERT_TRUE(RunUntil([] { return bm().state == G_STATE::END; }, 60));
    Frames(1);
    Button* next = DevButton("NEXT");
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->gameObject->activeInHierarchy());
    next->Click();
    EXPECT_EQ(bm().state, G_STATE::PREPARE);
    EXPECT_EQ(UIController::instance->lv->text, bm().result == GAME_RESULT::WIN ? "LEVEL 2" : "LEVEL 1");
    Frames(1);
    EXPECT_FALSE(next->gameObject->activeInHierarchy());
}

}  // namespace
