// The short-lived templates: coin labels, bullets, merge and summon bursts, confetti.
#include <gtest/gtest.h>

#include "battle/Bullet.h"
#include "battle/DropMoney.h"
#include "content/BattleScene.h"
#include "content/EffectPulse.h"
#include "content/EffectTemplates.h"
#include "content/FloatingCoinLabel.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/ObjectPool.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine_test_util.h"
#include "progress/GameDefine.h"
#include "progress/Util.h"

namespace {

// Drives the pooled effects without a battle: SetUp registers the pools and makes the parent for
// labels, DropLabel plays the battle's part for one hit, and Shown reads back what a label
// displays.
class ContentEffectsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Has to come before any Spawn, because the tests fetch the templates from the pool by
        // name.
        BattleScene::RegisterPools();
        GameObject* wc = GameObject::Create("WorldCanvas");
        wc->AddComponent<Canvas>()->renderMode = Canvas::RenderMode::WorldSpace;
        worldCanvas = &wc->transform;
    }
    // What the battle does with a label: spawn at the aim point, parent, scale 1, text.
    GameObject* DropLabel(Vec3 at, float coins = 25) {
        GameObject* label = ObjectPool::Spawn(GameDefine::drop_money, at);
        label->transform.SetParent(worldCanvas, true);
        label->transform.SetLocalScale(Vec3::One());
        auto* drop = label->GetComponent<DropMoney>();
        // Text and amount are both set before the label is activated: the text is what a single
        // hit shows, the amount is the number a burst adds up.
        drop->money->text = "$" + Util::ConvertNumber(coins);
        drop->amount = coins;
        label->SetActive(true);
        return label;
    }
    // Returns the alpha of the label's own text, or -1 while its total is showing. The -1 lies
    // outside the alpha range, so a label showing a sum can't pass for a faded one.
    static float Shown(GameObject* label) {
        auto* l = label->GetComponent<FloatingCoinLabel>();
        return l->total->gameObject->activeSelf() ? -1 : l->label->color.a;
    }
    Transform* worldCanvas = nullptr;
};

TEST_F(ContentEffectsTest, CoinLabelRisesFadesAndGoesBackToItsPool) {
    const Vec3 at{1, 1.2f, 3};
    GameObject* label = DropLabel(at);
    // Kept past the label's return to the pool; the checks after the reuse read this same object,
    // which holds because the pool hands the same label out again.
    Text* text = label->GetComponent<DropMoney>()->money;
    ASSERT_NE(text, nullptr);
    Frames(10);
    EXPECT_GT(label->transform.position().y, at.y + 0.2f);
    // Labels fan out round the hit (at most half a metre sideways) so a burst stays readable.
    EXPECT_NEAR(label->transform.position().x, at.x, 0.5f);
    EXPECT_EQ(text->color.a, 1.0f) << "fully visible while rising";
    // Frames add up: after 10 the label is still opaque, after 50 it is fading, after 70 it is
    // inactive and back in its pool.
    Frames(40);
    EXPECT_LT(text->color.a, 1.0f) << "fading at the end";
    Frames(20);
    EXPECT_FALSE(label->activeSelf());
    EXPECT_EQ(ObjectPool::CountActive(GameDefine::drop_money), 0);

    // Reused: fully visible again, starting from its new place.
    GameObject* again = DropLabel({-2, 1, 2});
    EXPECT_EQ(again, label) << "the spent label is the one handed out next";
    EXPECT_EQ(text->color.a, 1.0f);
    Frames(2);
    EXPECT_NEAR(again->transform.position().x, -2, 0.5f);
    EXPECT_EQ(ObjectPool::CountTotal(GameDefine::drop_money), 1) << "a long battle reuses its labels";
}

// Hits on one enemy in quick succession rise as one label whose amount grows; a neighbour's
// hits and a later burst get labels of their own; every label keeps the battle's text and is
// back in its pool after its own time.
TEST_F(ContentEffectsTest, HitsInABurstRiseAsOneGrowingAmount) {
    // The second hit lands 0.2 beside and 0.1 above the first, five frames later, and joins it: 25
    // + 1500 = 1525. The neighbour is 1.5 away from the first and stays separate.
    GameObject* first = DropLabel({1, 1, 3}, 25);
    Frames(5);
    GameObject* second = DropLabel({1.2f, 1.1f, 3}, 1500);
    GameObject* neighbour = DropLabel({2.5f, 1, 3}, 7);
    Frames(2);
    auto* burst = first->GetComponent<FloatingCoinLabel>();
    EXPECT_TRUE(burst->total->gameObject->activeSelf());
    EXPECT_EQ(burst->total->text, "$1525");
    EXPECT_EQ(burst->total->color.a, 1.0f);
    EXPECT_EQ(burst->label->color.a, 0.0f) << "the sum shows instead of the first hit";
    // Zero rather than -1 also proves that the joining label's own total is off; the sum is
    // carried by the first label alone.
    EXPECT_EQ(Shown(second), 0.0f) << "the joining hit shows only in the sum";
    EXPECT_EQ(second->GetComponent<DropMoney>()->money->text, "$1500");
    EXPECT_EQ(Shown(neighbour), 1.0f);

    Frames(20);  // past the burst's window
    // Same spot as the first hit but 27 frames after it, so the old total must stay at 1525 and
    // not become 1530.
    GameObject* later = DropLabel({1, 1, 3}, 5);
    Frames(2);
    EXPECT_EQ(Shown(later), 1.0f) << "a new burst";
    EXPECT_EQ(burst->total->text, "$1525");
    Frames(60);
    EXPECT_EQ(ObjectPool::CountActive(GameDefine::drop_money), 0);
    // The labels in the pool have been through a burst, some with their own text hidden, so a
    // reused one must have its alpha and total reset.
    GameObject* reused = DropLabel({1, 1, 3}, 9);
    Frames(2);
    EXPECT_EQ(Shown(reused), 1.0f) << "a reused label starts on its own";
}

TEST_F(ContentEffectsTest, BulletsGlowInTheirLevelsColourAndGrowWithIt) {
    // Starting values below level 1: any positive size and any colour other than transparent black
    // pass the first comparison.
    float lastSize = 0;
    Color lastColour{0, 0, 0, 0};
    for (int lv = 1; lv <= 10; ++lv) {
        SCOPED_TRACE(lv);
        GameObject* b = ObjectPool::Spawn(GameDefine::prefix_bullet + std::to_string(lv), {});
        ASSERT_NE(b, nullptr);
        auto* bullet = b->GetComponent<Bullet>();
        ASSERT_NE(bullet, nullptr);
        EXPECT_GT(bullet->colAtk, 0.1f);
        EXPECT_LT(bullet->colAtk, 0.5f) << "closer than a unit's half width";
        std::vector<MeshRenderer*> parts;
        b->GetComponentsInChildren(parts);
        ASSERT_FALSE(parts.empty());
        float size = 0;
        for (MeshRenderer* r : parts) {
            ASSERT_TRUE(r->material && r->mesh);
            EXPECT_TRUE(r->material->unlit) << "a projectile glows";
            EXPECT_FALSE(r->castShadow);
            // Size is the farthest vertex from its mesh's own origin. Transforms are not applied,
            // so the growth has to be in the mesh; scaling the object would not satisfy this test.
            for (const Vec3& p : r->mesh->positions) size = std::fmax(size, p.Length());
        }
        EXPECT_GT(size, lastSize);
        lastSize = size;
        // Compares the last renderer's colour with the previous level's only; levels further apart
        // may share a colour.
        EXPECT_NE(parts.back()->material->color, lastColour);
        lastColour = parts.back()->material->color;
    }
}

TEST_F(ContentEffectsTest, MergeAndSummonBurstOnEveryUse) {
    for (const std::string* name : {&GameDefine::merge_vfx, &GameDefine::summon_vfx}) {
        SCOPED_TRACE(*name);
        GameObject* fx = ObjectPool::Spawn(*name, {0, 0.7f, -0.5f});
        ASSERT_NE(fx, nullptr);
        auto* ps = fx->GetComponent<ParticleSystem>();
        ASSERT_NE(ps, nullptr);
        Frames(1);
        EXPECT_TRUE(ps->isPlaying());
        EXPECT_GT(ps->particles().size(), 10u);
        std::vector<EffectPulse*> pulses;
        fx->GetComponentsInChildren(pulses);
        ASSERT_FALSE(pulses.empty());
        EXPECT_GT(pulses[0]->material->color.a, 0.0f);
        // No Stop is called, so the particles and pulses have to run out by themselves before the
        // effect is handed back.
        Frames(150);  // the battle hands the effect back after 3 s
        EXPECT_TRUE(ps->particles().empty());
        for (EffectPulse* p : pulses) EXPECT_EQ(p->material->color.a, 0.0f) << "faded out";
        // Unlike the coin label, the effect is returned by its user. Without this the next Spawn
        // could not give the same object back, and ps and pulses would point at the wrong one.
        ObjectPool::Despawn(fx);

        GameObject* again = ObjectPool::Spawn(*name, {});
        EXPECT_EQ(again, fx);
        Frames(1);
        EXPECT_GT(ps->particles().size(), 10u) << "bursts again when reused";
        EXPECT_GT(pulses[0]->material->color.a, 0.0f);
        ObjectPool::Despawn(again);
    }
}

TEST_F(ContentEffectsTest, ConfettiWaitsForTheWinThenRainsOnce) {
    ParticleSystem* confetti = EffectTemplates::MakeConfetti(nullptr, 8, 5);
    // Frames pass without Play to show that creating the confetti does not start it.
    Frames(2);
    EXPECT_FALSE(confetti->isPlaying());
    EXPECT_TRUE(confetti->particles().empty());
    confetti->Play();
    Frames(1);
    EXPECT_GT(confetti->particles().size(), 100u);
    EXPECT_GT(confetti->palette.size(), 4u) << "many colours";
    // Still a single Play: an empty list now means that emission has ended and the last particle
    // has expired, which a looping system would fail.
    Frames(200);
    EXPECT_TRUE(confetti->particles().empty()) << "it stops by itself";
}

}  // namespace
