// Laying out a level: line-ups from the design or the saved board, unit stats and facing,
// the caption, and line-up records that the board cannot hold.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_fixture.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "log_capture.h"

using namespace battle_test;

namespace {

// Each test hands level designs to Build, allies first and enemies second, then reads the laid-out
// board through bm(), the scene's objects and the stored preferences. Whatever the start must
// find, such as a saved board, has to be in the preferences before Build runs. ReloadLevel lays
// the level out again in the running scene, which shows what a later lay-out does differently. The
// last test feeds in bad records one at a time and checks both the log line and the units that
// remain.
float YawOf(const Transform& t) {
    return t.localRotation().EulerAngles().y;
}

}  // namespace

TEST_F(BattleTest, FirstStartWithoutLineUpOrSavedBoardStartsEmpty) {
    Build({Level({}, {Dino(1, 2)})});
    EXPECT_EQ(bm().state, G_STATE::PREPARE);
    EXPECT_EQ(bm().lv, 0);
    EXPECT_EQ(scene.ui->lv->text, "LEVEL 1");
    EXPECT_TRUE(bm().liObjAlly.empty());
    // The slot lists have one entry for each of the 15 slots, while liObjAlly and liObjEnemy hold
    // only the units present. The assertions end the test before slot 2 is read from a list that
    // is too short.
    ASSERT_EQ(bm().liAllyPosObj.size(), 15u);
    ASSERT_EQ(bm().liEnemyPosObj.size(), 15u);
    EXPECT_EQ(bm().liObjEnemy.size(), 1u);
    EXPECT_EQ(bm().liEnemyPosObj[2], bm().liObjEnemy[0]);
    EXPECT_TRUE(scene.grid->activeSelf());
    EXPECT_TRUE(scene.ui->uiPrepare->activeSelf());
    // The starting coins of the first launch are shown.
    EXPECT_EQ(bm().Coin(), 500.0f);
    EXPECT_EQ(scene.ui->textCoin->text, "500");
}

TEST_F(BattleTest, DesignedLineUpIsPlacedWithCatalogueStatsAndBecomesTheSavedBoard) {
    // The stored unit stands on slot 0, which the design leaves free, so a saved board laid out by
    // mistake would show up there.
    PlayerPrefs::SetString(GameDefine::ally_data,
                           R"({"liAOData":[{"type":"DINOSAUR","lv":5,"posIndex":0}]})");
    Build({Level({Dino(2, 5), Char(1, 12)}, {Dino(3, 7), Char(10, 1)})});

    ASSERT_EQ(bm().liObjAlly.size(), 2u);
    BattleObj* dino = On(5);
    BattleObj* warrior = On(12);
    ASSERT_NE(dino, nullptr);
    ASSERT_NE(warrior, nullptr);
    EXPECT_EQ(On(0), nullptr) << "the design's line-up replaces the saved board";
    EXPECT_NE(dynamic_cast<Dinosaur*>(dino), nullptr);
    EXPECT_NE(dynamic_cast<Character*>(warrior), nullptr);
    EXPECT_EQ(dino->gameObject->name, "DinoLv2");
    EXPECT_EQ(warrior->gameObject->name, "CharacterLv1");
    // The last two values are slot and level, the reverse of the helper's order: Dino(2, 5) gives
    // 5, 2 here.
    EXPECT_EQ(dino->detail, (BObjDetail{60, 12, ObjType::ALLY, CharacterType::DINOSAUR, 5, 2}));
    EXPECT_EQ(HpOf(dino), 60);
    EXPECT_EQ(dino->transform()->position(), SlotPos(5));
    EXPECT_TRUE(dino->col->isTrigger) << "units don't push each other while the board is arranged";

    BattleObj* enemy = bm().liEnemyPosObj[1];
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(enemy->detail, (BObjDetail{200, 40, ObjType::ENEMY, CharacterType::CHARACTER, 1, 10}));
    EXPECT_EQ(enemy->transform()->position(), BattleTestScene::EnemyPos(1));
    EXPECT_NEAR(YawOf(*enemy->transform()), 180.0f, 1e-3f) << "enemies face the allies";
    EXPECT_NEAR(YawOf(*dino->transform()), 0.0f, 1e-3f);
    // The cast is unchecked, so it relies on the unit in this slot really being a CombatUnit.
    auto* enemyUnit = static_cast<CombatUnit*>(enemy);
    Vec3 barAngles = enemyUnit->hpObj->transform.localRotation().EulerAngles();
    EXPECT_NEAR(barAngles.x, 47.8f, 1e-3f);
    EXPECT_NEAR(barAngles.y, 180.0f, 1e-3f);
    EXPECT_EQ(enemyUnit->hpBar->sprite, scene.gc->spHpEnemy);
    EXPECT_EQ(static_cast<CombatUnit*>(dino)->hpBar->sprite, scene.gc->spHpAlly);
    EXPECT_EQ(enemyUnit->hpBar->fillAmount, 1.0f);

    // The whole text is compared, so the order of the keys and records matters too. The level 5
    // record from slot 0 must be gone from it.
    EXPECT_EQ(
        SavedBoard(),
        R"({"liAOData":[{"type":"DINOSAUR","lv":2,"posIndex":5},{"type":"CHARACTER","lv":1,"posIndex":12}]})");
}

TEST_F(BattleTest, SavedBoardIsPlacedWhenTheLevelBringsNoAllies) {
    PlayerPrefs::SetString(
        GameDefine::ally_data,
        R"({"liAOData":[{"type":"DINOSAUR","lv":2,"posIndex":5},{"type":"warrior","lv":1,"posIndex":12}]})");
    // The empty first list is what lets the saved board through; a design with allies would
    // replace it.
    Build({Level({}, {Dino(1, 0)})});
    ASSERT_NE(On(5), nullptr);
    ASSERT_NE(On(12), nullptr);
    EXPECT_EQ(On(5)->detail.charType, CharacterType::DINOSAUR);
    EXPECT_EQ(On(12)->detail.charType, CharacterType::CHARACTER)
        << "any kind name but DINOSAUR is a character";
    EXPECT_EQ(On(12)->gameObject->name, "CharacterLv1");
}

TEST_F(BattleTest, StoredLevelPastTheDesignReplaysTheLastLevel) {
    std::vector<LvData> levels;
    // Design i has a dinosaur of level i + 1, so the enemy's level tells which design was laid
    // out: index 4 gives level 5.
    for (int i = 0; i < 5; ++i) levels.push_back(Level({}, {Dino(i + 1, 0)}));
    Build(levels, 57);
    EXPECT_EQ(bm().lv, 4);
    EXPECT_EQ(scene.ui->lv->text, "LEVEL 5");
    EXPECT_EQ(bm().liObjEnemy[0]->detail.lv, 5);
    EXPECT_EQ(scene.ui->rateShowCount, 1) << "the rate check reads the stored level 57";
}

TEST_F(BattleTest, NegativeStoredLevelPlaysTheFirstLevel) {
    // Two different designs are supplied so that the clamp has a choice: -3 must end at index 0,
    // not at the last level.
    Build({Level({}, {Dino(1, 0)}), Level({}, {Dino(2, 0)})}, -3);
    EXPECT_EQ(bm().lv, 0);
    EXPECT_EQ(scene.ui->lv->text, "LEVEL 1");
    EXPECT_EQ(scene.ui->rateShowCount, 0);
}

TEST_F(BattleTest, RatePromptFromItsLevelUntilTheFlagIsSet) {
    // The design has a single level, so stored level 2 plays index 0, yet the prompt still appears
    // because it goes by the stored number.
    Build({Level({}, {Dino(1, 0)})}, 2);
    EXPECT_EQ(scene.ui->rateShowCount, 1);
    bm().ReloadLevel();
    EXPECT_EQ(scene.ui->rateShowCount, 2) << "offered at every lay-out until the popup sets the flag";
    // The flag is read at the next lay-out. The counter is cumulative, so staying at 2 means that
    // no further prompt was shown.
    PlayerPrefs::SetInt(GameDefine::is_show_rate, 1);
    bm().ReloadLevel();
    EXPECT_EQ(scene.ui->rateShowCount, 2);
}

// A record the board cannot hold is left out with one log line naming the level and the
// record; the good records of the same line-up are still laid out.
TEST_F(BattleTest, LineUpRecordsOutsideTheBoardOrTheLevelsAreSkipped) {
    struct Case {
        const char* what;
        BObjData bad;
        // Chooses the list that receives the bad record and also the word "ally" or "enemy"
        // expected in the log line.
        bool ally;
        const char* reason;
    };
    // Most values lie just outside the limits: 15 and -1 for slots 0..14, 0 and 11 for levels
    // 1..10. The duplicate is valid by itself and fails only because the good record took slot 4
    // first.
    const Case cases[] = {
        {"ally slot past the board", Dino(1, 15), true, "slot 15 outside 0..14"},
        {"negative ally slot", Char(2, -1), true, "slot -1 outside 0..14"},
        {"ally level 0", Dino(0, 3), true, "level 0 outside 1..10"},
        {"ally level 11", Char(11, 3), true, "level 11 outside 1..10"},
        {"ally slot twice", Dino(1, 4), true, "slot 4 already taken"},
        {"enemy slot past the board", Dino(1, 20), false, "slot 20 outside 0..14"},
        {"enemy level 12", Dino(12, 6), false, "level 12 outside 1..10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // The good record comes first on both sides, which makes the bad one record 1. Both sides
        // may use slot 4 because their slots are kept apart.
        std::vector<BObjData> allies{Dino(1, 4)}, enemies{Dino(1, 4)};
        (c.ally ? allies : enemies).push_back(c.bad);
        // The capture has to exist before Build, since the skip is logged during the lay-out.
        LogCapture log;
        // Playing the second level makes the number and the index differ in the log, as "level 2
        // (index 1)".
        Build({Level({}, {Dino(1, 0)}), Level(allies, enemies)}, 1);
        EXPECT_EQ(log.Count("skipped"), 1);
        const std::string line = "level 2 (index 1), " + std::string(c.ally ? "ally" : "enemy") +
                                 " record 1 " + Json::ToText(c.bad) + " skipped: " + c.reason;
        EXPECT_TRUE(log.Contains(line)) << "expected: " << line;
        EXPECT_EQ(bm().liObjAlly.size(), 1u);
        EXPECT_EQ(bm().liObjEnemy.size(), 1u);
        EXPECT_NE(On(4), nullptr);
        EXPECT_NE(bm().liEnemyPosObj[4], nullptr);
    }
}
