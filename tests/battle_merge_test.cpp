// The board input through the real pointer path (screen points through the camera, rays on
// layer 8): lifting, dragging, moving, merging, card unlocks and the saved board.
#include <gtest/gtest.h>

#include <algorithm>

#include "battle_fixture.h"
#include "progress/Util.h"

using namespace battle_test;

namespace {

const Vec3 kOutOfSight{1000, 1000, 1000};

// The saved board is written again only by a save: deleting it shows whether one happened.
bool SavedSince(const std::function<void()>& action) {
    PlayerPrefs::DeleteKey(GameDefine::ally_data);
    action();
    return PlayerPrefs::HasKey(GameDefine::ally_data);
}

}  // namespace

TEST_F(BattleTest, PressLiftsAnAllyAndTheHighlightFollowsTheDropSlot) {
    Build({Level({Dino(2, 12)}, {Dino(1, 12)})});
    BattleObj* unit = On(12);
    Pointer(Input::EventType::Down, SlotPos(12));
    EXPECT_EQ(scene.input->currBObj, unit);
    EXPECT_EQ(unit->mesh->material, unit->outline);
    EXPECT_FLOAT_EQ(unit->transform()->position().y, scene.rc->YSelected);
    EXPECT_NEAR(Vec3::Distance(scene.cube->position(), SlotPos(12)), 0, 1e-3f);
    EXPECT_NEAR(Vec3::Distance(scene.pointSelect->position(), SlotPos(12) + Vec3{0, 0.03f, 0}), 0, 1e-5f)
        << "the own slot is highlighted too";

    Pointer(Input::EventType::Move, SlotPos(8));
    EXPECT_NEAR(unit->transform()->position().x, SlotPos(8).x, 1e-3f) << "the unit follows the finger";
    EXPECT_NEAR(unit->transform()->position().z, SlotPos(8).z, 1e-3f);
    EXPECT_NEAR(Vec3::Distance(scene.pointSelect->position(), SlotPos(8) + Vec3{0, 0.03f, 0}), 0, 1e-5f);

    // Off the board surface the board point is the origin: the unit jumps by the difference.
    const Vec3 last = unit->transform()->position();
    Pointer(Input::EventType::Move, BattleTestScene::EnemyPos(8));
    EXPECT_NEAR(Vec3::Distance(unit->transform()->position(), last - SlotPos(8)), 0, 1e-3f);
    EXPECT_EQ(scene.pointSelect->position(), kOutOfSight);
    Pointer(Input::EventType::Up, BattleTestScene::EnemyPos(8));
    EXPECT_EQ(unit->transform()->position(), SlotPos(12)) << "over no slot: back home";
    EXPECT_EQ(unit->mesh->material, unit->normal);
    EXPECT_EQ(scene.pointSelect->position(), kOutOfSight);
    EXPECT_EQ(unit->posIndex, 12);
}

TEST_F(BattleTest, PressOnAnEmptySlotOrAnEnemyLiftsNothing) {
    Build({Level({Dino(2, 12)}, {Dino(1, 12)})});
    for (Vec3 at : {SlotPos(3), BattleTestScene::EnemyPos(12)}) {
        Pointer(Input::EventType::Down, at);
        EXPECT_EQ(scene.input->currBObj, nullptr);
        Pointer(Input::EventType::Move, SlotPos(12));
        Pointer(Input::EventType::Up, SlotPos(12));
        EXPECT_EQ(On(12)->transform()->position(), SlotPos(12));
    }
}

// Releases: on an empty slot the unit moves and the board is saved; on its own slot, off the
// board or on a unit it cannot merge with it goes back and nothing is saved.
TEST_F(BattleTest, ReleaseMovesToAnEmptySlotOrGoesBack) {
    struct Case {
        const char* what;
        int to;  // slot to drag to, -1: off the board
        bool moves, saves;
    };
    const Case cases[] = {
        {"empty slot", 3, true, true},
        {"own slot", 12, false, false},
        {"off the board", -1, false, false},
        {"a character of the same level", 13, false, false},
        {"a dinosaur of another level", 11, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        Build({Level({Dino(3, 12), Char(3, 13), Dino(4, 11)}, {Dino(1, 12)})});
        BattleObj* unit = On(12);
        const Vec3 to = c.to >= 0 ? SlotPos(c.to) : BattleTestScene::EnemyPos(12);
        EXPECT_EQ(SavedSince([&] { Drag(SlotPos(12), to); }), c.saves);
        EXPECT_EQ(bm().liObjAlly.size(), 3u);
        EXPECT_EQ(unit->mesh->material, unit->normal);
        const int at = c.moves ? c.to : 12;
        EXPECT_EQ(On(at), unit);
        EXPECT_EQ(unit->posIndex, at);
        EXPECT_EQ(unit->detail.posIndex, 12) << "the slot of creation stays in the record";
        EXPECT_EQ(unit->transform()->position(), SlotPos(at));
        if (c.moves) {
            EXPECT_EQ(On(12), nullptr) << "the old slot is free for purchases";
            EXPECT_EQ(SavedBoard(), R"({"liAOData":[{"type":"DINOSAUR","lv":3,"posIndex":3},)"
                                    R"({"type":"DINOSAUR","lv":4,"posIndex":11},)"
                                    R"({"type":"CHARACTER","lv":3,"posIndex":13}]})");
        }
        if (c.to == 13 || c.to == 11) {
            EXPECT_EQ(On(c.to)->transform()->position(), SlotPos(c.to));
        }
    }
}

TEST_F(BattleTest, EqualKindsAndLevelsMergeIntoTheNextLevelOnTheTargetSlot) {
    RecordingAudio audio;
    Build({Level({Dino(3, 10), Dino(3, 12), Dino(3, 5), Dino(3, 7), Char(1, 0), Char(1, 4)}, {Dino(1, 12)})});
    BattleObj* held = On(10);
    BattleObj* other = On(12);
    ASSERT_FALSE(Util::IsUnlock(CharacterType::DINOSAUR, 3));

    DragSlot(10, 12);
    BattleObj* merged = On(12);
    ASSERT_NE(merged, nullptr);
    EXPECT_NE(merged, other);
    EXPECT_EQ(On(10), nullptr);
    EXPECT_EQ(merged->detail.lv, 4);
    EXPECT_EQ(merged->detail.charType, CharacterType::DINOSAUR);
    EXPECT_EQ(merged->gameObject->name, "DinoLv4");
    EXPECT_EQ(merged->transform()->position(), SlotPos(12));
    EXPECT_FALSE(held->gameObject->activeSelf()) << "both merged units are back in their pool";
    EXPECT_FALSE(other->gameObject->activeSelf());
    EXPECT_EQ(bm().liObjAlly.size(), 5u);
    EXPECT_EQ(std::count(bm().liObjAlly.begin(), bm().liObjAlly.end(), held), 0);
    EXPECT_EQ(std::count(bm().liObjAlly.begin(), bm().liObjAlly.end(), other), 0);
    EXPECT_EQ(audio.Count("DinoLv4_merge"), 1);
    EXPECT_EQ(ObjectPool::CountActive(GameDefine::merge_vfx), 1);
    EXPECT_LT(merged->transform()->localScale().x, 1.0f) << "the merged unit pops in";
    EXPECT_EQ(SavedBoard(), R"({"liAOData":[{"type":"CHARACTER","lv":1,"posIndex":0},)"
                            R"({"type":"CHARACTER","lv":1,"posIndex":4},)"
                            R"({"type":"DINOSAUR","lv":3,"posIndex":5},)"
                            R"({"type":"DINOSAUR","lv":3,"posIndex":7},)"
                            R"({"type":"DINOSAUR","lv":4,"posIndex":12}]})");
    // The first merge to a new kind and level unlocks its card and shows it.
    EXPECT_TRUE(Util::IsUnlock(CharacterType::DINOSAUR, 3));
    ASSERT_EQ(scene.ui->newCardsShown.size(), 1u);
    EXPECT_EQ(scene.ui->newCardsShown[0].id, 3);
    EXPECT_EQ(scene.ui->newCardsShown[0].type, CharacterType::DINOSAUR);

    // A second merge to the same level shows nothing; a character's first level-2 card does.
    DragSlot(5, 7);
    EXPECT_EQ(On(7)->detail.lv, 4);
    EXPECT_EQ(scene.ui->newCardsShown.size(), 1u);
    DragSlot(4, 0);
    EXPECT_EQ(On(0)->detail.lv, 2);
    EXPECT_EQ(On(0)->detail.charType, CharacterType::CHARACTER);
    ASSERT_EQ(scene.ui->newCardsShown.size(), 2u);
    EXPECT_EQ(scene.ui->newCardsShown[1].type, CharacterType::CHARACTER);
    EXPECT_EQ(scene.ui->newCardsShown[1].id, 1);

    // Two level-4 dinosaurs again: they merge into level 5.
    DragSlot(7, 12);
    EXPECT_EQ(On(12)->detail.lv, 5);
    EXPECT_EQ(On(7), nullptr);
    Seconds(3.1f);
    EXPECT_EQ(ObjectPool::CountActive(GameDefine::merge_vfx), 0);
}

TEST_F(BattleTest, LevelTenUnitsDoNotMerge) {
    Build({Level({Dino(10, 10), Dino(10, 12)}, {Dino(1, 12)})});
    BattleObj* a = On(10);
    BattleObj* b = On(12);
    EXPECT_FALSE(SavedSince([] { DragSlot(10, 12); }));
    EXPECT_EQ(On(10), a);
    EXPECT_EQ(On(12), b);
    EXPECT_EQ(a->transform()->position(), SlotPos(10));
    EXPECT_TRUE(scene.ui->newCardsShown.empty());
}

// A point on the border between slots belongs to the lower slot number; outside every slot
// (the origin included, in this scene) there is none.
TEST_F(BattleTest, SlotLookupIncludesBordersAndPrefersTheLowerSlot) {
    Build({Level({}, {Dino(1, 12)})});
    const Vec3 s0 = SlotPos(0);
    struct Case {
        const char* what;
        Vec3 point;
        int slot;
    };
    const Case cases[] = {
        {"centre of slot 7", SlotPos(7), 7},
        {"border of slots 0 and 1", s0 + Vec3{1, 0, 0}, 0},
        {"border of slots 0 and 5", s0 + Vec3{0, 0, 1}, 0},
        {"corner of slots 0, 1, 5 and 6", s0 + Vec3{1, 0, 1}, 0},
        {"border of slots 13 and 14", SlotPos(13) + Vec3{1, 0, 0}, 13},
        {"height does not count", SlotPos(9) + Vec3{0, 50, 0}, 9},
        {"outer edge of slot 0", s0 + Vec3{-1, 0, -1}, 0},
        {"just past the outer edge", s0 + Vec3{-1.001f, 0, 0}, -1},
        {"the origin", Vec3::Zero(), -1},
    };
    for (const Case& c : cases) EXPECT_EQ(scene.input->GetAllyPos(c.point), c.slot) << c.what;
}

// A unit held right above the seam between two empty slots lands on one of them, the one its
// drop ray names; the exact border case is the lookup's (above).
TEST_F(BattleTest, ReleaseOverASlotBorderLandsOnTheSlotOfTheDropRay) {
    Build({Level({Dino(1, 12)}, {Dino(1, 12)})});
    BattleObj* unit = On(12);
    Pointer(Input::EventType::Down, SlotPos(12));
    const Vec3 seam = SlotPos(5) + Vec3{1, 0, 0};
    const Vec3 eye = scene.cam->transform()->position();
    const float y = unit->transform()->position().y;
    const Vec3 above = eye + (seam - eye) * ((eye.y - y) / eye.y);  // on the line eye-seam at height y
    const Vec3 board = SlotPos(12) + (above - unit->transform()->position());
    Pointer(Input::EventType::Move, Vec3{board.x, 0, board.z});
    RaycastHit hit;
    const Vec3 held = unit->transform()->position();
    ASSERT_TRUE(Physics::Raycast(Ray{eye, (held - eye).Normalized()}, hit, Physics::kInfinity, 1 << 8));
    EXPECT_NEAR(hit.point.x, seam.x, 1e-3f);
    EXPECT_NEAR(scene.pointSelect->position().x, SlotPos(scene.input->GetAllyPos(hit.point)).x, 1e-5f);
    const int expected = scene.input->GetAllyPos(hit.point);
    ASSERT_TRUE(expected == 5 || expected == 6);
    Pointer(Input::EventType::Up, Vec3{board.x, 0, board.z});
    EXPECT_EQ(On(expected), unit);
    EXPECT_EQ(unit->transform()->position(), SlotPos(expected));
    EXPECT_EQ(On(12), nullptr);
}
