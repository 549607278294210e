// The end of a battle both ways, the result that follows it once, the board that comes back
// whole after it, and fights that start with an empty side.
#include <gtest/gtest.h>

#include "battle_fixture.h"
#include "engine/Time.h"

using namespace battle_test;

namespace {

// SavedBoard() is compared with this text character for character after the battle, so key order
// and spacing must match what the game writes. It places two level 1 units on slots 11 and 13.
const char* kSavedPair =
    R"({"liAOData":[{"type":"DINOSAUR","lv":1,"posIndex":11},{"type":"CHARACTER","lv":1,"posIndex":13}]})";

// Dead units are skipped, so an empty or fully dead list passes without checking anything. The
// cast is unchecked: each living unit in the list must be a CombatUnit.
void ExpectVictoryOf(const std::vector<BattleObj*>& units) {
    for (const BattleObj* u : units) {
        if (!u->isDie) {
            EXPECT_EQ(static_cast<const CombatUnit*>(u)->anim->stateName(), "Victory") << u->gameObject->name;
        }
    }
}

}  // namespace

// The last enemy dies: WIN, living allies cheer, sound and confetti at once, the result 1.5 s
// later; the last ally dies: LOSE, living enemies cheer, the defeat sound, the result 1.5 s later.
TEST_F(BattleTest, BattleEndsBothWaysWithVictoryAndTheResultAfterOneAndAHalfSeconds) {
    struct Case {
        const char* what;
        std::vector<BObjData> allies, enemies;
        GAME_RESULT result;
        const char* sound;
        bool confetti;
    };
    // The sides are uneven so that the outcome is certain: the catalogue gives a level 10 dinosaur
    // 60 attack and 300 health, against 30 health for a level 1 dinosaur.
    const Case cases[] = {
        {"allies win",
         {Dino(10, 12), Char(3, 2)},
         {Dino(1, 12), Char(1, 13)},
         GAME_RESULT::WIN,
         "victory",
         true},
        {"allies lose", {Dino(1, 12)}, {Dino(10, 12), Char(8, 1)}, GAME_RESULT::LOSE, "defeat", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Built anew for each case, so the counts start at zero; its destructor puts the previous
        // audio device back.
        RecordingAudio audio;
        Build({Level(c.allies, c.enemies)});
        Fight();
        EXPECT_EQ(bm().state, G_STATE::BATTLE);
        EXPECT_FALSE(scene.grid->activeSelf());
        EXPECT_FALSE(scene.ui->uiPrepare->activeSelf());
        EXPECT_EQ(audio.Count("button"), 1);
        for (BattleObj* u : bm().liObjAlly) EXPECT_FALSE(u->col->isTrigger) << "solid during the battle";

        // RunUntil tests the condition before each tick, so it stops on the very frame that ended
        // the battle and endedAt is that frame's time.
        ASSERT_TRUE(RunUntil([] { return bm().state == G_STATE::END; }, 60));
        const double endedAt = Time::time;
        EXPECT_EQ(bm().result, c.result);
        const bool won = c.result == GAME_RESULT::WIN;
        EXPECT_EQ(CountAlive(won ? bm().liObjEnemy : bm().liObjAlly), 0);
        ExpectVictoryOf(won ? bm().liObjAlly : bm().liObjEnemy);
        EXPECT_EQ(audio.Count(c.sound), 1);
        EXPECT_EQ(audio.Count(won ? "defeat" : "victory"), 0);
        EXPECT_EQ(scene.confetti->isPlaying(), c.confetti);
        EXPECT_EQ(scene.ui->resultShowCount, 0);

        ASSERT_TRUE(RunUntil([] { return ResultShown(); }, 5));
        // The opening is only seen at frame boundaries, hence a tolerance of one 0.02 s frame plus
        // a little for rounding.
        EXPECT_NEAR(Time::time - endedAt, 1.5, kFrame + 1e-4);
        // Twice the delay again, long enough for a second opening to show up in the count.
        Seconds(3);
        EXPECT_EQ(scene.ui->resultShowCount, 1);
    }
}

TEST_F(BattleTest, EveryAllyComesBackOnItsSlotAtFullHealthAfterABattle) {
    struct Case {
        const char* what;
        std::vector<BObjData> enemies;
        GAME_RESULT result;
    };
    const Case cases[] = {
        {"after a win: next level", {Dino(1, 12)}, GAME_RESULT::WIN},
        {"after a loss: the same level again", {Dino(10, 11), Dino(10, 13), Char(10, 2)}, GAME_RESULT::LOSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // Must come after Fresh(), which replaces the store, and before Build(), whose first frame
        // lays out the board. The levels list no allies, so both units come from this save.
        PlayerPrefs::SetString(GameDefine::ally_data, kSavedPair);
        // Two identical levels: the enemy count expected below holds whether the game moves on
        // after the win or repeats the level after the loss.
        Build({Level({}, c.enemies), Level({}, c.enemies)});
        // Health before the fight is the baseline for the full-health check at the end.
        const int32_t dinoHp = HpOf(On(11)), charHp = HpOf(On(13));
        Fight();
        ASSERT_TRUE(RunUntil([] { return ResultShown(); }, 60));
        ASSERT_EQ(bm().result, c.result);
        // Without this the later position check would prove nothing, since a unit that never moved
        // would pass it too.
        EXPECT_NE(On(11)->transform()->position(), SlotPos(11)) << "the dinosaur ran during the fight";

        if (c.result == GAME_RESULT::WIN)
            bm().NextLevel();
        else
            bm().ReloadLevel();
        EXPECT_EQ(bm().state, G_STATE::PREPARE);
        EXPECT_EQ(bm().lv, c.result == GAME_RESULT::WIN ? 1 : 0);
        // The label counts from one while lv counts from zero: index 1 reads "LEVEL 2".
        EXPECT_EQ(scene.ui->lv->text, c.result == GAME_RESULT::WIN ? "LEVEL 2" : "LEVEL 1");
        EXPECT_EQ(SavedBoard(), kSavedPair);
        ASSERT_EQ(bm().liObjAlly.size(), 2u);
        for (int slot : {11, 13}) {
            BattleObj* u = On(slot);
            ASSERT_NE(u, nullptr) << slot;
            EXPECT_FALSE(u->isDie);
            EXPECT_EQ(u->transform()->position(), SlotPos(slot));
            EXPECT_EQ(u->posIndex, slot);
            EXPECT_TRUE(u->col->isTrigger);
            EXPECT_TRUE(static_cast<CombatUnit*>(u)->hpObj->activeSelf());
        }
        EXPECT_EQ(HpOf(On(11)), dinoHp);
        EXPECT_EQ(HpOf(On(13)), charHp);
        EXPECT_EQ(CountAlive(bm().liObjEnemy), static_cast<int>(c.enemies.size()));
        EXPECT_EQ(bm().coinEarn, 0.0f);
        // Nothing of the last battle is left on the field: the pools lend out this level's units only.
        int onField = 0;
        for (int lv = 1; lv <= 10; ++lv)
            onField += ObjectPool::CountActive("DinoLv" + std::to_string(lv)) +
                       ObjectPool::CountActive("CharacterLv" + std::to_string(lv));
        // Two allies plus the level's enemies: 2 + 1 = 3 after the win, 2 + 3 = 5 after the loss.
        // A unit not returned to its pool would raise the sum.
        EXPECT_EQ(onField, 2 + static_cast<int>(c.enemies.size()));
    }
}

// A bullet still in flight when the battle ends kills the last ally of the winning side: the
// battle stays won, the result opens once and the defeat sound never plays.
TEST_F(BattleTest, BattleEndsOnceAndTheFirstEndDecides) {
    RecordingAudio audio;
    Build({Level({Dino(10, 12)}, {Dino(1, 12)})});
    Fight();
    ASSERT_TRUE(RunUntil([] { return bm().state == G_STATE::END; }, 30));
    ASSERT_EQ(bm().result, GAME_RESULT::WIN);
    BattleObj* lastAlly = bm().liObjAlly[0];
    // Enemy slot 12 lies at (0, 0, 3), so the shot starts at (0, 0.6, 3), level with the aim point
    // the fixture gives its units.
    GameObject* shot = ObjectPool::Spawn("BulletLv1", BattleTestScene::EnemyPos(12) + Vec3{0, 0.6f, 0});
    // The damage dwarfs the 300 health the catalogue gives a level 10 dinosaur, so one hit kills.
    shot->GetComponent<Bullet>()->Init(lastAlly, 100000, false);
    ASSERT_TRUE(RunUntil([&] { return lastAlly->isDie; }, 5)) << "the bullet flies on and hits after the end";
    EXPECT_EQ(bm().state, G_STATE::END);
    EXPECT_EQ(bm().result, GAME_RESULT::WIN);
    EXPECT_EQ(bm().endCount(), 1);
    // Longer than the 1.5 s result delay, so a second ending would have opened the result again by
    // now.
    Seconds(4);
    EXPECT_EQ(scene.ui->resultShowCount, 1);
    EXPECT_EQ(audio.Count("victory"), 1);
    EXPECT_EQ(audio.Count("defeat"), 0);
}

TEST_F(BattleTest, FightWithAnEmptySideEndsAtOnce) {
    struct Case {
        const char* what;
        std::vector<BObjData> allies, enemies;
        GAME_RESULT result;
    };
    // The last row settles the tie: with both sides empty, the missing allies decide and the
    // battle is lost.
    const Case cases[] = {
        {"no allies: lost", {}, {Dino(1, 3)}, GAME_RESULT::LOSE},
        {"no enemies: won", {Dino(1, 3), Char(1, 4)}, {}, GAME_RESULT::WIN},
        {"nobody at all: lost", {}, {}, GAME_RESULT::LOSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Build({Level(c.allies, c.enemies)});
        Fight();
        // No frame runs between the press and this check, so the end has to be decided inside the
        // fight call itself.
        EXPECT_EQ(bm().state, G_STATE::END);
        EXPECT_EQ(bm().result, c.result);
        // With nobody on the field the enemy list is empty and this checks nothing.
        ExpectVictoryOf(c.result == GAME_RESULT::WIN ? bm().liObjAlly : bm().liObjEnemy);
        ASSERT_TRUE(RunUntil([] { return ResultShown(); }, 2));
        Seconds(2);
        EXPECT_EQ(scene.ui->resultShowCount, 1);
        EXPECT_EQ(bm().endCount(), 1);
    }
}

// The fight button raises the camera 2 units along its up over a second; the next lay-out puts
// it back at once.
TEST_F(BattleTest, CameraRisesForTheFightAndIsBackForTheNextLevel) {
    // With no allies this fight is lost at once, so the rise has to carry on after the battle has
    // ended.
    Build({Level({}, {Dino(1, 3)})});
    const Vec3 origin = scene.cam->transform()->position();
    const Vec3 up = scene.cam->transform()->up();
    Fight();
    // 55 frames: past the one-second rise, yet short of the 1.5 s at which the result opens.
    Seconds(1.1f);
    EXPECT_NEAR(Vec3::Distance(scene.cam->transform()->position(), origin + up * 2.0f), 0, 1e-4f);
    bm().ReloadLevel();
    // Compared exactly and before another frame runs, so a camera gliding back or landing slightly
    // off would fail.
    EXPECT_EQ(scene.cam->transform()->position(), origin);
}
