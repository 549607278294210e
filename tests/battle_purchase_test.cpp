// Bought units: the slot choice, the pop-in, the summon effect and the sound.
#include <gtest/gtest.h>

#include <set>

#include "battle_fixture.h"
#include "engine/Time.h"

using namespace battle_test;

namespace {

// Buying is tested in its two steps: GetRandomPosIndex picks a free slot or returns -1, and the
// SpawnRandom calls put a level 1 unit on the slot they are given. The tests first fill the board
// through the level's line-up to steer the choice, then follow one purchase through the saved
// board, the sound, the pop-in and the pooled effect. Sound counts are compared with a count taken
// just before.
std::vector<BObjData> DinosOn(std::initializer_list<int> slots) {
    std::vector<BObjData> v;
    for (int s : slots) v.push_back(Dino(1, s));
    return v;
}

}  // namespace

TEST_F(BattleTest, PurchaseSlotPrefersRow10To14ThenRow5To9ThenRow0To4) {
    struct Case {
        const char* what;
        std::vector<BObjData> taken;
        std::set<int> allowed;
    };
    const Case cases[] = {
        {"empty board: the row 10-14", {}, {10, 11, 12, 13, 14}},
        {"row 10-14 full, slot 7 free: slot 7 even with 0-4 free",
         DinosOn({10, 11, 12, 13, 14, 5, 6, 8, 9}),
         {7}},
        {"rows 10-14 and 5-9 full", DinosOn({5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), {0, 1, 2, 3, 4}},
        {"only slot 0 free", DinosOn({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), {0}},
        {"board full", DinosOn({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), {-1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        // An empty line-up falls back to the saved board, so the first case also needs that none
        // is stored.
        Build({Level(c.taken, {Dino(1, 0)})});
        std::set<int> seen;
        // Drawing reserves nothing, so the board stays the same for all 200 draws. With five
        // equally likely slots, the chance of missing one is about 5 * 0.8^200, or 2e-19.
        for (int i = 0; i < 200; ++i) seen.insert(bm().GetRandomPosIndex());
        EXPECT_EQ(seen, c.allowed) << "every allowed slot comes up, no other";
    }
}

TEST_F(BattleTest, FullBoardPurchaseCreatesNothing) {
    Build({Level(DinosOn({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}), {Dino(1, 0)})});
    const std::string before = SavedBoard();
    // The full board makes the draw return -1, the value the next call passes directly, so both
    // kinds of unit have to ignore it.
    bm().SpawnRandomDinoLv1(bm().GetRandomPosIndex());
    bm().SpawnRandomCharacterLv1(-1);
    EXPECT_EQ(bm().liObjAlly.size(), 15u);
    EXPECT_EQ(SavedBoard(), before);
    EXPECT_EQ(ObjectPool::CountActive(GameDefine::summon_vfx), 0);
}

TEST_F(BattleTest, BoughtUnitPopsInWithSummonEffectAndSound) {
    Build({Level({}, {Dino(1, 0)})});
    const int playsBefore = Audio::playCount();
    // Taken before the purchase, because the effect's 3 s are measured from this moment.
    const double boughtAt = Time::time;
    bm().SpawnRandomCharacterLv1(12);
    BattleObj* unit = On(12);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(unit->gameObject->name, "CharacterLv1");
    EXPECT_EQ(unit->detail.type, ObjType::ALLY);
    EXPECT_EQ(SavedBoard(), R"({"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":12}]})");
    EXPECT_EQ(Audio::playCount(), playsBefore + 1);
    EXPECT_EQ(Audio::lastClip(), "CharacterLv1_spawn");

    // The pop-in starts at once along the curve (one frame's time in) and ends exactly at 1.
    const float first = bm().curveScale.Evaluate(Time::deltaTime / 0.25f);
    EXPECT_EQ(unit->transform()->localScale(), (Vec3{first, first, first}));
    bool overshot = false;
    // The curve is read at elapsed time / 0.25, so these frames must outlast the quarter second.
    // The scale is checked after each one because the overshoot is gone by the end.
    for (int i = 0; i < 12; ++i) {
        Frames(1);
        overshot = overshot || unit->transform()->localScale().x > 1.0f;
    }
    EXPECT_TRUE(overshot) << "the scene's curve passes above 1 before settling";
    EXPECT_EQ(unit->transform()->localScale(), Vec3::One());

    // The summon effect 0.7 up and 0.5 toward -z of the unit, back in its pool after 3 s.
    std::vector<ParticleSystem*> effects;
    Engine::FindObjectsOfType(effects);
    GameObject* efx = nullptr;
    // The search returns particle systems of every kind, so the summon effect is picked out by its
    // object's name.
    for (ParticleSystem* p : effects)
        if (p->gameObject->name == GameDefine::summon_vfx) efx = p->gameObject;
    ASSERT_NE(efx, nullptr);
    const Vec3 expected = BattleTestScene::AllyPos(12) + Vec3{0, 0.7f, -0.5f};
    EXPECT_NEAR(Vec3::Distance(efx->transform.position(), expected), 0, 1e-5f);
    ASSERT_TRUE(RunUntil([] { return ObjectPool::CountActive(GameDefine::summon_vfx) == 0; }, 5));
    // The return to the pool is only noticed between frames, hence one frame of tolerance plus a
    // little for rounding.
    EXPECT_NEAR(Time::time - boughtAt, 3.0, kFrame + 1e-4);
}

TEST_F(BattleTest, UnitSoundsFollowTheSoundSwitch) {
    Build({Level({}, {Dino(1, 0)})});
    scene.gc->TurnOffSound();
    const int before = Audio::playCount();
    // The two purchases use different slots, so the second is not blocked by the first.
    bm().SpawnRandomDinoLv1(10);
    EXPECT_EQ(Audio::playCount(), before);
    scene.gc->TurnOnSound();
    bm().SpawnRandomDinoLv1(11);
    EXPECT_EQ(Audio::playCount(), before + 1);
}
