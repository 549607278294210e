// Coins dropped by hits: the amount and its rounding, the label, the shown and stored balance.
#include <gtest/gtest.h>

#include <cmath>

#include "battle_fixture.h"
#include "engine/Application.h"
#include "progress/Util.h"

using namespace battle_test;

TEST(BattleCoins, DropIsTheDearerPriceOverTheAttackPriceTimesDamageRoundedHalfToEven) {
    struct Case {
        float dino, chr, atkPrice;
        int32_t dmg;
        float coins;
    };
    const Case cases[] = {
        {160, 200, 40, 5, 25},   // 200 / 40 * 5
        {200, 160, 40, 5, 25},   // whichever kind is dearer
        {100, 100, 40, 1, 2},    // 2.5 -> 2
        {140, 100, 40, 1, 4},    // 3.5 -> 4
        {130, 100, 100, 5, 6},   // 6.5 -> 6
        {150, 100, 100, 5, 8},   // 7.5 -> 8
        {160, 160, 100, 1, 2},   // 1.6 -> 2
        {160, 160, 700, 3, 1},   // 0.6857 -> 1
        {160, 160, 2000, 6, 0},  // 0.48 -> 0
        {160, 160, 100, 0, 0},   // a harmless bite pays nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dino << " " << c.chr << " " << c.atkPrice << " " << c.dmg);
        EXPECT_EQ(BattleManager::DropCoins(c.dino, c.chr, c.atkPrice, c.dmg), c.coins);
    }
    // The division comes first, in floats: 1e8 / 3 rounds before the product.
    const float q = 1e8f / 3.0f;
    EXPECT_EQ(BattleManager::DropCoins(1e8f, 0, 3, 3), std::nearbyint(q * 3.0f));
}

TEST_F(BattleTest, AttackPriceGrowsWithTheLevelIndexUpToItsLimit) {
    Build({Level({}, {Dino(1, 0)})});
    struct Case {
        int32_t lv;
        float price;
    };
    for (const Case& c : {Case{0, 100}, Case{1, 100}, Case{7, 700}, Case{20, 2000}, Case{45, 2000}}) {
        bm().lv = c.lv;
        EXPECT_EQ(Util::GetAtkPrice(bm().lv), c.price) << c.lv;
    }
}

TEST_F(BattleTest, HitOnAnEnemyShowsALabelAndGrowsTheShownBalanceOnly) {
    Build({Level({}, {Dino(1, 0)})});
    scene.ui->dinoPrice = 160;
    scene.ui->charPrice = 200;
    scene.rc->atkPrice = 40;  // level index 0 counts as 1
    const float stored = scene.gc->GetCoin();
    const Vec3 at{1, 2, 3};
    bm().SpawnDropMoney(at, 5);

    std::vector<DropMoney*> labels;
    Engine::FindObjectsOfType(labels);
    ASSERT_EQ(labels.size(), 1u);
    Transform& label = labels[0]->gameObject->transform;
    EXPECT_EQ(labels[0]->money->text, "$25");
    EXPECT_EQ(label.parent(), scene.worldCanvas);
    EXPECT_NEAR(Vec3::Distance(label.position(), at), 0, 1e-5f);
    EXPECT_EQ(label.localScale(), Vec3::One());
    EXPECT_NEAR(Vec3::Distance(label.forward(), scene.cam->transform()->forward()), 0, 1e-5f)
        << "the label faces the camera";

    bm().SpawnDropMoney(at, 10);
    EXPECT_EQ(bm().coinEarn, 75.0f);
    EXPECT_EQ(bm().Coin(), stored + 75.0f);
    EXPECT_EQ(scene.ui->textCoin->text, Util::ConvertNumber(stored + 75.0f));
    EXPECT_EQ(scene.gc->GetCoin(), stored) << "the result screen credits the battle, not the hits";

    bm().UpdateCoin();
    EXPECT_EQ(bm().Coin(), stored);
    bm().ReloadLevel();
    EXPECT_EQ(bm().coinEarn, 0.0f);
}

// Tools that never draw (the scenario runner, the balance report) count the same coins
// without handing out a label.
TEST_F(BattleTest, WithoutAPictureAHitCountsItsCoinsAndShowsNoLabel) {
    Build({Level({}, {Dino(1, 0)})});
    scene.ui->dinoPrice = 160;
    scene.ui->charPrice = 200;
    scene.rc->atkPrice = 40;
    const float stored = scene.gc->GetCoin();
    Application::isBatchMode = true;
    bm().SpawnDropMoney({1, 2, 3}, 5);
    Application::isBatchMode = false;
    std::vector<DropMoney*> labels;
    Engine::FindObjectsOfType(labels);
    EXPECT_TRUE(labels.empty());
    EXPECT_EQ(bm().coinEarn, 25.0f);
    EXPECT_EQ(bm().Coin(), stored + 25.0f);
}

// In a real fight each ally hit on an enemy drops coins from the attacker's full attack (also
// the killing hit); enemy hits on allies drop nothing.
TEST_F(BattleTest, FightDropsCoinsForEveryAllyHitOnAnEnemy) {
    struct Case {
        const char* what;
        std::vector<BObjData> allies, enemies;
        int32_t attack;  // the attacker's atk (fixture catalogue: dinosaur 6 x lv, character 4 x lv)
    };
    const Case cases[] = {
        {"dinosaur bites", {Dino(2, 12)}, {Dino(1, 12)}, 12},
        {"character bullets", {Char(3, 12)}, {Char(1, 12)}, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Build({Level(c.allies, c.enemies)});
        scene.ui->dinoPrice = 300;
        scene.ui->charPrice = 160;
        const float perHit = BattleManager::DropCoins(300, 160, 100, c.attack);  // 36
        const int32_t enemyHp = HpOf(bm().liObjEnemy[0]);
        const int hits = (enemyHp + c.attack - 1) / c.attack;
        Fight();
        ASSERT_TRUE(RunUntil([] { return bm().state == G_STATE::END; }, 30));
        EXPECT_EQ(bm().result, GAME_RESULT::WIN);
        EXPECT_EQ(bm().coinEarn, perHit * static_cast<float>(hits));
        std::vector<DropMoney*> labels;
        Engine::FindObjectsOfType(labels);
        EXPECT_EQ(static_cast<int>(labels.size()), hits);
        for (DropMoney* l : labels) EXPECT_EQ(l->money->text, "$" + Util::ConvertNumber(perHit));
    }
}
