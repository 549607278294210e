// The units' fight: target choice, the tutorial's softer bites, the hit flash, the chase and
// turn of dinosaurs, characters' shots and homing bullets.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_fixture.h"
#include "engine/Application.h"
#include "engine/Time.h"

using namespace battle_test;

namespace {

float AngleBetween(Vec3 a, Vec3 b) {
    float d = Vec3::Dot(a.Normalized(), b.Normalized());
    return std::acos(d > 1 ? 1 : (d < -1 ? -1 : d));
}

Dinosaur* AsDino(BattleObj* u) {
    return static_cast<Dinosaur*>(u);
}
Character* AsChar(BattleObj* u) {
    return static_cast<Character*>(u);
}
float YawOfRoot(const BattleObj* u) {
    return u->transform()->localRotation().EulerAngles().y;
}

std::vector<Bullet*> Bullets() {
    std::vector<Bullet*> out;
    Engine::FindObjectsOfType(out);
    return out;
}

}  // namespace

// While the tutorial's steps 1 and 2 are on, enemy bites on allies do a third, rounded down;
// the flash and the sound still happen. Allies always bite in full.
TEST_F(BattleTest, TutorialStepsOneAndTwoSoftenEnemyBitesOnly) {
    struct Case {
        int step;
        int32_t enemyAtk;
        int32_t damage;
    };
    const Case cases[] = {{1, 10, 3}, {2, 10, 3}, {1, 2, 0}, {2, 5, 1}, {0, 10, 10}, {3, 10, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", attack " << c.enemyAtk);
        Fresh();
        RecordingAudio audio;
        Build({Level({Dino(1, 12)}, {Dino(2, 12)})});
        scene.gc->liDinoCard[1].atk = c.enemyAtk;
        PlayerPrefs::SetInt(GameDefine::tutorial_step, c.step);
        bm().ReloadLevel();  // lays out again and lets the tutorial read its step
        ASSERT_EQ(scene.tutorial->tutorialStep, c.step);
        Dinosaur* ally = AsDino(bm().liObjAlly[0]);
        Dinosaur* enemy = AsDino(bm().liObjEnemy[0]);
        const int32_t allyHp = ally->Hp();
        const float fill = ally->hpBar->fillAmount;

        enemy->target = ally;
        enemy->CheckAttack();
        EXPECT_EQ(ally->Hp(), allyHp - c.damage);
        EXPECT_EQ(ally->hpBar->fillAmount,
                  static_cast<float>(allyHp - c.damage) / static_cast<float>(allyHp));
        if (c.damage == 0) {
            EXPECT_EQ(ally->hpBar->fillAmount, fill);
        }
        EXPECT_EQ(ally->mesh->material, ally->getDmg) << "the flash shows even for no damage";
        EXPECT_EQ(audio.Count("DinoLv2_atk"), 1);

        const int32_t enemyHp = enemy->Hp();
        ally->target = enemy;
        ally->CheckAttack();
        EXPECT_EQ(enemy->Hp(), enemyHp - ally->AtkDmg());
    }
}

TEST_F(BattleTest, TargetIsTheNearestLivingOpponentEarlierCreatedOnATie) {
    Build({Level({Dino(1, 12)}, {Dino(1, 11), Dino(1, 13), Dino(1, 2)})});
    BattleObj* ally = On(12);
    std::vector<BattleObj*>& enemies = bm().liObjEnemy;
    // Slots 11 and 13 stand at the same distance from ally slot 12.
    ally->FindTarget();
    EXPECT_EQ(ally->target, enemies[0]) << "a tie goes to the one created earlier";
    enemies[0]->isDie = true;
    ally->FindTarget();
    EXPECT_EQ(ally->target, enemies[1]);
    enemies[2]->transform()->SetPosition(ally->transform()->position() + Vec3{0, 0, 1});
    ally->FindTarget();
    EXPECT_EQ(ally->target, enemies[2]) << "re-chosen at every search";
    enemies[1]->isDie = enemies[2]->isDie = true;
    ally->FindTarget();
    EXPECT_EQ(ally->target, enemies[2]) << "no living opponent: the old target stays";
    enemies[0]->isDie = false;
    bm().state = G_STATE::END;
    ally->FindTarget();
    EXPECT_EQ(ally->target, enemies[2]) << "after the end nothing is searched";
}

TEST_F(BattleTest, TwoHitsWithinAFlashNeverLeaveTheBodyWhite) {
    Build({Level({Dino(3, 12)}, {Dino(1, 12)})});
    BattleObj* u = On(12);
    u->GetAtk(1);
    Seconds(0.1f);
    u->GetAtk(1);
    EXPECT_EQ(u->mesh->material, u->getDmg);
    Seconds(0.16f);
    EXPECT_EQ(u->mesh->material, u->normal) << "the first flash's end restores the body";
    Seconds(0.12f);
    EXPECT_EQ(u->mesh->material, u->normal);
    Seconds(1);
    EXPECT_EQ(u->mesh->material, u->normal);
}

// Tools that never draw take the hit without its flash, which only the picture shows.
TEST_F(BattleTest, WithoutAPictureAHitTakesItsPointsAndStartsNoFlash) {
    Build({Level({Dino(3, 12)}, {Dino(1, 12)})});
    auto* u = static_cast<CombatUnit*>(On(12));
    const int32_t hp = u->Hp();
    const int routines = Engine::liveRoutineCount();
    Application::isBatchMode = true;
    u->GetAtk(1);
    Application::isBatchMode = false;
    EXPECT_EQ(u->Hp(), hp - 1);
    EXPECT_EQ(u->mesh->material, u->normal);
    EXPECT_EQ(Engine::liveRoutineCount(), routines);
    u->GetAtk(1);
    EXPECT_EQ(u->mesh->material, u->getDmg) << "with a picture the flash shows";
}

TEST_F(BattleTest, HitPointsFloorAtZeroKillOnceAndHideTheBar) {
    Build({Level({Dino(1, 12), Dino(1, 13)}, {Dino(1, 12)})});
    Dinosaur* u = AsDino(On(12));
    u->GetAtk(u->Hp());
    EXPECT_EQ(u->Hp(), 0);
    EXPECT_TRUE(u->isDie);
    EXPECT_FALSE(u->hpObj->activeSelf());
    EXPECT_EQ(u->hpBar->fillAmount, 0.0f);
    EXPECT_EQ(u->anim->stateName(), "Die");
    EXPECT_TRUE(u->col->isTrigger);
    u->GetAtk(1000);
    EXPECT_EQ(u->Hp(), 0);
}

// A dinosaur runs at 5 units per second over the ground and turns its model at most 5 radians
// per second; within atkRange (boundary included) it stops and attacks.
TEST_F(BattleTest, DinosaurChasesTurnsAndAttacksWithinRange) {
    Build({Level({Dino(1, 10)}, {Char(1, 14)})});  // a character stays where it is put
    Dinosaur* ally = AsDino(On(10));
    BattleObj* enemy = bm().liObjEnemy[0];
    enemy->transform()->SetPosition(enemy->transform()->position() + Vec3{0, 3, 0});
    const Vec3 start = ally->transform()->position();
    const Vec3 modelForward = ally->anim->transform()->forward();
    Fight();
    Frames(1);
    const Vec3 to = enemy->transform()->position() - start;
    const Vec3 n = to.Normalized();
    const Vec3 moved = ally->transform()->position() - start;
    EXPECT_NEAR(moved.y, 0, 1e-6f);
    EXPECT_NEAR(moved.x, n.x * 5 * kFrame, 1e-5f) << "the height part is dropped, not renormalised";
    EXPECT_NEAR(moved.z, n.z * 5 * kFrame, 1e-5f);
    EXPECT_EQ(ally->CurrState(), "Run");
    EXPECT_NEAR(AngleBetween(modelForward, ally->anim->transform()->forward()), 5 * kFrame, 1e-3f);
    EXPECT_NEAR(YawOfRoot(ally), 0, 1e-3f);

    // Exactly at atkRange the dinosaur attacks without moving.
    enemy->transform()->SetPosition(ally->transform()->position() + Vec3{1.25f, 0, 3.5f});
    ally->atkRange = Vec3::Distance(enemy->transform()->position(), ally->transform()->position());
    const Vec3 before = ally->transform()->position();
    Frames(1);
    EXPECT_EQ(ally->transform()->position(), before);
    EXPECT_TRUE(ally->IsAtk());
    EXPECT_EQ(ally->anim->stateName(), "Attack");
    // The attack holds for 0.25 + 1 s, then the next attack starts.
    Seconds(1.2f);
    EXPECT_TRUE(ally->IsAtk());
    Seconds(0.1f);
    EXPECT_TRUE(ally->IsAtk());
    EXPECT_LT(ally->anim->time(), 0.1f) << "a new bite restarted the clip";
}

// A unit killed before the fight is laid out again from its pool on the next try: the same
// copy, alive, and it acts as a fresh one does - a dinosaur chases, a character turns its model
// toward its target. Enemy characters stand still, off the ally's axis.
TEST_F(BattleTest, AUnitKilledInOneTryActsInTheNext) {
    struct Case {
        const char* name;
        BObjData ally;
        float seconds;  // of fighting before the check
        std::function<void(CombatUnit*, Vec3 start, Vec3 towardEnemy)> check;
    };
    const std::vector<Case> cases = {
        {"dinosaur", Dino(1, 10), kFrame,
         [](CombatUnit* u, Vec3 start, Vec3 toward) {
             const Vec3 n = toward.Normalized();
             const Vec3 moved = u->transform()->position() - start;
             EXPECT_NEAR(moved.x, n.x * 5 * kFrame, 1e-5f);
             EXPECT_NEAR(moved.z, n.z * 5 * kFrame, 1e-5f);
             EXPECT_EQ(u->CurrState(), "Run");
         }},
        {"character", Char(1, 10), 2.0f,
         [](CombatUnit* u, Vec3 start, Vec3 toward) {
             EXPECT_EQ(u->transform()->position(), start);
             EXPECT_LT(AngleBetween(u->anim->transform()->forward(), toward), 0.05f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fresh();
        Build({Level({c.ally}, {Char(2, 14)})});  // another pool than the ally's
        auto* first = static_cast<CombatUnit*>(On(10));
        first->GetAtk(first->Hp());
        ASSERT_TRUE(first->isDie);
        Frames(3);  // dead through a few steps
        bm().ReloadLevel();
        auto* again = static_cast<CombatUnit*>(On(10));
        ASSERT_EQ(again, first) << "the test needs the pooled copy back";
        EXPECT_FALSE(again->isDie);
        const Vec3 start = again->transform()->position();
        const Vec3 toward = bm().liObjEnemy[0]->transform()->position() - start;
        ASSERT_GT(AngleBetween(again->anim->transform()->forward(), toward), 0.3f) << "no turn to see";
        Fight();
        Seconds(c.seconds);
        c.check(again, start, toward);
    }
}

// When its target falls, a character has nothing to face until its next shot picks a target:
// from then on its model turns toward the new one.
TEST_F(BattleTest, ACharacterWhoseTargetFallsTurnsTowardItsNextTarget) {
    scene.charCardAtk = 0;  // nobody falls but the one the test kills
    Build({Level({Char(1, 12)}, {Char(1, 10), Char(1, 14)})});
    auto* shooter = AsChar(On(12));
    BattleObj* first = bm().liObjEnemy[0];
    BattleObj* next = bm().liObjEnemy[1];
    const Vec3 from = shooter->transform()->position();
    const Vec3 towardFirst = first->transform()->position() - from;
    const Vec3 towardNext = next->transform()->position() - from;
    ASSERT_GT(AngleBetween(towardFirst, towardNext), 0.5f) << "the two targets must lie apart";
    Fight();
    Seconds(1.5f);
    ASSERT_EQ(shooter->target, first) << "the earlier created wins the tie";
    EXPECT_LT(AngleBetween(shooter->anim->transform()->forward(), towardFirst), 0.05f);

    static_cast<CombatUnit*>(first)->GetAtk(static_cast<CombatUnit*>(first)->Hp());
    ASSERT_TRUE(RunUntil([&] { return shooter->target == next; }, 2)) << "the next shot picks the other";
    Seconds(1.0f);
    EXPECT_LT(AngleBetween(shooter->anim->transform()->forward(), towardNext), 0.05f);
}

// A character never leaves its slot; only its model turns. Each shot goes to the nearest
// living opponent of that moment, from the pool of the shooter's level.
TEST_F(BattleTest, CharacterStaysAndShootsTheNearestOpponentWithItsLevelsBullets) {
    scene.charAttackLength = 0.5f;
    scene.charAttackEventTime = 0.25f;
    scene.dinoCardAtk = 0;  // harmless bites keep the shooter alive
    Build({Level({Char(4, 12)}, {Dino(10, 2), Dino(10, 0)})});
    Character* shooter = AsChar(On(12));
    for (BattleObj* e : bm().liObjEnemy) AsDino(e)->atkRange = 100;  // bite from where they stand
    const Vec3 slot = shooter->transform()->position();
    const Vec3 modelForward = shooter->anim->transform()->forward();
    Fight();
    EXPECT_EQ(shooter->anim->stateName(), "Attack");
    ASSERT_TRUE(RunUntil([] { return !Bullets().empty(); }, 1));
    EXPECT_EQ(ObjectPool::CountActive("BulletLv4"), 1);
    Bullet* first = Bullets()[0];
    EXPECT_EQ(first->gameObject->name, "BulletLv4");
    EXPECT_EQ(first->target, bm().liObjEnemy[0]);
    EXPECT_EQ(first->Dmg(), shooter->AtkDmg());
    EXPECT_TRUE(first->IsAlly());
    EXPECT_NEAR(Vec3::Distance(first->transform()->position(), shooter->hook->position()),
                20 * kFrame * 1.01f, 20 * kFrame * 1.01f);

    // A nearer enemy walks up: the next bullet goes to it.
    BattleObj* second = bm().liObjEnemy[1];
    second->transform()->SetPosition(slot + Vec3{2, 0, 1});
    ASSERT_TRUE(RunUntil(
        [&] {
            for (Bullet* b : Bullets())
                if (b->target == second) return true;
            return false;
        },
        1));
    Frames(2);  // turning runs in the physics steps after the shot
    EXPECT_EQ(shooter->transform()->position(), slot);
    EXPECT_EQ(YawOfRoot(shooter), 0);
    EXPECT_GT(AngleBetween(modelForward, shooter->anim->transform()->forward()), 0.05f) << "the model turns";
}

TEST_F(BattleTest, BulletHomesRetargetsFromItsOwnPositionAndHitsAtItsHitDistance) {
    scene.bulletColAtk = 0.5f;
    Build({Level({Char(1, 12)}, {Dino(1, 12), Dino(1, 0), Dino(1, 4)})});
    std::vector<BattleObj*>& enemies = bm().liObjEnemy;
    bm().state = G_STATE::BATTLE;  // bullets fly in every phase; the search needs a battle

    // Fired at enemy 0, which dies on the way: the bullet takes the enemy nearest to itself.
    GameObject* b = ObjectPool::Spawn("BulletLv1", BattleTestScene::EnemyPos(4) + Vec3{0, 0.6f, -1});
    Bullet* bullet = b->GetComponent<Bullet>();
    bullet->Init(enemies[0], 7, true);
    enemies[0]->isDie = true;
    Frames(1);
    EXPECT_EQ(bullet->target, enemies[2]) << "nearest to the bullet, not to the shooter";
    const int32_t hp = HpOf(enemies[2]);
    ASSERT_TRUE(RunUntil([&] { return !b->activeSelf(); }, 2));
    EXPECT_EQ(HpOf(enemies[2]), hp - 7);
    EXPECT_GT(bm().coinEarn, 0) << "an ally's hit on an enemy drops coins";

    // Exactly at the hit distance it hits without moving.
    b = ObjectPool::Spawn("BulletLv1", enemies[1]->center->position() + Vec3{0.5f, 0, 0});
    bullet = b->GetComponent<Bullet>();
    bullet->Init(enemies[1], 3, true);
    const int32_t hp1 = HpOf(enemies[1]);
    Frames(1);
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(HpOf(enemies[1]), hp1 - 3);

    // No living opponent left, or the battle over: spent without damage.
    for (G_STATE phase : {G_STATE::BATTLE, G_STATE::END}) {
        SCOPED_TRACE(static_cast<int>(phase));
        bm().state = phase;
        for (BattleObj* e : enemies) e->isDie = phase == G_STATE::BATTLE;
        BattleObj* deadTarget = enemies[1];
        deadTarget->isDie = true;
        b = ObjectPool::Spawn("BulletLv1", Vec3{0, 5, 0});
        b->GetComponent<Bullet>()->Init(deadTarget, 3, true);
        const int32_t before = HpOf(deadTarget);
        Frames(1);
        EXPECT_FALSE(b->activeSelf());
        EXPECT_EQ(HpOf(deadTarget), before);
    }
    EXPECT_EQ(ObjectPool::CountActive("BulletLv1"), 0) << "spent bullets are back in their pool";
}
