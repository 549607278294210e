// The unit templates behind every pool name: what the battle reads from them, the clips the
// battle plays and the poses the players see.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "battle/Character.h"
#include "battle/DinoEvent.h"
#include "battle/Dinosaur.h"
#include "battle/WeaponEvent.h"
#include "content/BattleScene.h"
#include "content/UnitClips.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ObjectPool.h"
#include "engine/ui/Canvas.h"
#include "engine_test_util.h"
#include "progress/GameDefine.h"

namespace {

// Spawns the pooled battle units and checks what the battle would read from them: wired parts,
// clip data, and the poses their rigs take. No scene is loaded here; the fixture registers the
// pools, and a test builds a pool name from a prefix and a level, spawns a copy and inspects it.
// Pose and event tests start a clip on the unit's animator, step the engine frame by frame, then
// read the rig's local transforms or a probe's count. Tests that play the attack clip first unhook
// the unit from its event relay.
struct Kind {
    // Held by address, so this table reads no string while globals are still being initialised;
    // the tests dereference it when they run.
    const std::string* prefix;
    // Picks the expectations: a Dinosaur with a DinoEvent relay and a single bite, or a Character
    // with a WeaponEvent relay and a looping shot.
    bool dino;
};
const Kind kKinds[] = {{&GameDefine::prefix_dino, true}, {&GameDefine::prefix_character, false}};

class ContentUnitsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        BattleScene::RegisterPools();
    }
    // Gives null both when the pool yields no object and when the object carries no CombatUnit, so
    // callers assert the result before using it.
    static CombatUnit* Spawn(const std::string& pool) {
        GameObject* go = ObjectPool::Spawn(pool, {0, 0, 0});
        return go ? go->GetComponent<CombatUnit>() : nullptr;
    }
    // The dot product of two unit quaternions is the cosine of half the angle between them: 0.7071
    // gives 45 degrees, doubled to 90. The absolute value is there because q and -q are the same
    // rotation, and the cap at 1 because a rounding excess would make acos return NaN.
    static float Angle(Quat a, Quat b) {
        float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
        return 2 * std::acos(std::fmin(1.0f, d)) * kRad2Deg;
    }
};

// Climbs the parent chain starting at t itself, so a transform counts as below itself. A null t
// gives false.
bool IsBelow(const Transform* t, const Transform* ancestor) {
    for (const Transform* p = t; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// Counts the clip events that reach the animated model.
class EventProbe : public Component {
public:
    int count = 0;
    void OnAnimationEvent(const AnimationEvent& e) override {
        // Compared by id, so other clip events reaching the model leave the count alone.
        count += e.id == Animator::EventId(UnitClips::kAttackEvent) ? 1 : 0;
    }
};

TEST_F(ContentUnitsTest, EveryPoolSpawnsAUnitWithWhatTheBattleReads) {
    for (const Kind& kind : kKinds)
        for (int lv = 1; lv <= 10; ++lv) {
            const std::string pool = *kind.prefix + std::to_string(lv);
            SCOPED_TRACE(pool);
            CombatUnit* u = Spawn(pool);
            ASSERT_NE(u, nullptr);
            // Checks both ways: a dinosaur pool must carry the component and a character pool must
            // not.
            EXPECT_EQ(u->gameObject->GetComponent<Dinosaur>() != nullptr, kind.dino);
            ASSERT_NE(u->col, nullptr);
            EXPECT_EQ(u->col->gameObject, u->gameObject) << "the unit's own collider, on its root";
            EXPECT_NE(u->gameObject->layer, 8) << "units must stay out of the board's ray casts";
            ASSERT_NE(u->center, nullptr);
            ASSERT_NE(u->anim, nullptr);
            ASSERT_NE(u->mesh, nullptr);
            ASSERT_NE(u->hpObj, nullptr);
            ASSERT_NE(u->hpBar, nullptr);
            ASSERT_NE(u->audioSource, nullptr);
            EXPECT_TRUE(u->atkSound && u->spawnSound && u->mergeSound);

            // The model the battle turns is a child of the root and carries the body.
            EXPECT_EQ(u->anim->transform()->parent(), u->transform());
            EXPECT_EQ(u->mesh->gameObject, u->anim->gameObject);

            // Three distinct body materials, the regular one on.
            ASSERT_TRUE(u->normal && u->getDmg && u->outline);
            EXPECT_NE(u->normal, u->getDmg);
            EXPECT_NE(u->normal, u->outline);
            EXPECT_NE(u->getDmg, u->outline);
            EXPECT_EQ(u->mesh->material, u->normal);
            EXPECT_GT(u->getDmg->tint, 0.0f) << "the hit flash must show";
            EXPECT_GT(u->outline->emission.a, 0.0f) << "the held unit must glow";

            // The aim point lies inside the unit's collider, above the ground.
            const Vec3 c = u->center->position(), lo = u->col->center - u->col->size * 0.5f,
                       hi = u->col->center + u->col->size * 0.5f;
            // The box bounds are taken from the collider without adding the root's position, while
            // the aim point is a world position. The two can be compared because Spawn puts the
            // root at the origin.
            EXPECT_GT(c.y, 0.2f);
            EXPECT_TRUE(c.x >= lo.x && c.x <= hi.x && c.y >= lo.y && c.y <= hi.y && c.z >= lo.z &&
                        c.z <= hi.z);

            // The hp bar is a world-space canvas over the unit with a horizontal fill.
            auto* canvas = u->hpObj->GetComponent<Canvas>();
            ASSERT_NE(canvas, nullptr);
            EXPECT_EQ(canvas->renderMode, Canvas::RenderMode::WorldSpace);
            EXPECT_GT(u->hpObj->transform.position().y, u->col->size.y);
            EXPECT_TRUE(IsBelow(u->hpBar->transform(), &u->hpObj->transform));
            EXPECT_EQ(u->hpBar->fillMethod, Image::FillMethod::Horizontal);

            for (const std::string* s : {&UnitClips::kIdle, &UnitClips::kRun, &UnitClips::kAttack,
                                         &UnitClips::kDie, &UnitClips::kVictory})
                EXPECT_GT(u->anim->GetClipLength(*s), 0.2f) << *s;
            EXPECT_EQ(u->anim->stateName(), UnitClips::kIdle) << "a fresh unit idles";

            if (kind.dino) {
                auto* d = static_cast<Dinosaur*>(u);
                // Clip events arrive on the animated model, not on the root, so a relay has to sit
                // there. It must point at this very copy; a link to another unit would make that
                // one attack.
                auto* relay = u->anim->gameObject->GetComponent<DinoEvent>();
                ASSERT_NE(relay, nullptr);
                EXPECT_EQ(relay->dinosaur, d);
                // Reach: past its own snout, well short of the next slot but one.
                EXPECT_GT(d->atkRange, 0.8f);
                EXPECT_LT(d->atkRange, 3.2f);
            } else {
                auto* ch = static_cast<Character*>(u);
                auto* relay = u->anim->gameObject->GetComponent<WeaponEvent>();
                ASSERT_NE(relay, nullptr);
                EXPECT_EQ(relay->character, ch);
                ASSERT_NE(ch->hook, nullptr);
                EXPECT_TRUE(IsBelow(ch->hook, u->anim->transform())) << "the muzzle turns with the model";
                EXPECT_GT(ch->hook->position().z, 0.3f) << "the muzzle is in front of the unit";
            }
        }
}

TEST_F(ContentUnitsTest, HigherLevelsAreBiggerAndCarryTheirNumber) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(*kind.prefix);
        // Starting from zero, level 1 only needs a positive height; after that each level must be
        // strictly taller than the one before, and an equal height fails.
        float lastHeight = 0;
        for (int lv = 1; lv <= 10; ++lv) {
            CombatUnit* u = Spawn(*kind.prefix + std::to_string(lv));
            ASSERT_NE(u, nullptr);
            EXPECT_GT(u->col->size.y, lastHeight) << "level " << lv;
            lastHeight = u->col->size.y;
            std::vector<Text*> texts;
            u->hpObj->GetComponentsInChildren(texts);
            // Exactly one text may sit under the hp object, which is what makes texts[0] certain
            // to be the level number.
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_EQ(texts[0]->text, std::to_string(lv));
        }
    }
}

// Two copies of a template hold the same meshes (nothing is rebuilt per copy, and the
// renderer draws them together); another level is another shape.
TEST_F(ContentUnitsTest, CopiesOfATemplateShareEveryMesh) {
    // Lists mesh addresses in traversal order, so comparing two lists tests part by part for the
    // same shared mesh object. Separate meshes with equal geometry would still count as different.
    auto meshes = [](GameObject* go) {
        std::vector<MeshRenderer*> parts;
        go->GetComponentsInChildren(parts, true);
        std::vector<const Mesh*> out;
        for (MeshRenderer* r : parts) out.push_back(r->mesh.get());
        return out;
    };
    const std::string pools[] = {GameDefine::prefix_dino + "4", GameDefine::prefix_character + "4",
                                 GameDefine::prefix_bullet + "4"};
    for (const std::string& pool : pools) {
        SCOPED_TRACE(pool);
        GameObject* a = ObjectPool::Spawn(pool, {0, 0, 0});
        // Spawned while the first copy is still out, so the pool has to hand over a second object.
        GameObject* b = ObjectPool::Spawn(pool, {2, 0, 0});
        ASSERT_TRUE(a && b && a != b);
        const auto ma = meshes(a), mb = meshes(b);
        // A minimum part count keeps two empty lists from passing as equal.
        ASSERT_GE(ma.size(), 3u);
        EXPECT_EQ(ma, mb);
        // Swaps the last character, turning a name ending in 4 into one ending in 5. This works
        // for one-digit levels only.
        const std::string other = pool.substr(0, pool.size() - 1) + "5";
        const auto mc = meshes(ObjectPool::Spawn(other, {4, 0, 0}));
        // With equal part counts, the difference checked next must come from the meshes and not
        // from a missing part.
        ASSERT_EQ(mc.size(), ma.size());
        EXPECT_NE(mc, ma) << "a level-5 copy is bigger";
    }
}

TEST_F(ContentUnitsTest, AttackClipsRaiseOneEventAtTheBiteOrShot) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(*kind.prefix);
        CombatUnit* u = Spawn(*kind.prefix + "3");
        ASSERT_NE(u, nullptr);
        const AnimationState* attack = u->anim->FindState(UnitClips::kAttack);
        ASSERT_NE(attack, nullptr);
        ASSERT_EQ(attack->events.size(), 1u);
        EXPECT_EQ(attack->events[0].function, "Attack");
        EXPECT_GT(attack->events[0].time, 0.1f) << "a wind-up before the hit";
        EXPECT_LT(attack->events[0].time, attack->length - 0.1f) << "a follow-through after it";
        EXPECT_GE(attack->length, 0.6f);
        // At one second or less, the bite clip is over before the battle restarts it.
        EXPECT_LE(attack->length, 1.0f);
        // The dinosaur's bite plays once per attack (the battle restarts it every 1.25 s); the
        // warrior's shot loops for the whole battle.
        EXPECT_EQ(attack->loop, !kind.dino);
        for (const std::string* s : {&UnitClips::kIdle, &UnitClips::kRun, &UnitClips::kVictory})
            EXPECT_TRUE(u->anim->FindState(*s)->loop) << *s;
        EXPECT_FALSE(u->anim->FindState(UnitClips::kDie)->loop) << "the dead stay down";
        for (const std::string* s :
             {&UnitClips::kIdle, &UnitClips::kRun, &UnitClips::kDie, &UnitClips::kVictory})
            EXPECT_TRUE(u->anim->FindState(*s)->events.empty()) << *s;

        // Through the real animator: three clip lengths give one bite, or three shots.
        auto* probe = u->anim->gameObject->AddComponent<EventProbe>();
        // With its owner cleared the relay has no unit to attack with, so the clip can run here
        // without a battle while the probe still counts its events.
        if (auto* relay = u->anim->gameObject->GetComponent<DinoEvent>()) relay->dinosaur = nullptr;
        if (auto* relay = u->anim->gameObject->GetComponent<WeaponEvent>()) relay->character = nullptr;
        u->anim->Play(UnitClips::kAttack);
        // A frame is 0.02 s, so a 0.8 s clip gives 2.4 / 0.02 = 120 frames. Rounding matters
        // because a float quotient just under 120 would be cut to 119.
        const int frames = static_cast<int>(std::round(3 * attack->length / 0.02f));
        Frames(frames);
        // The bite clip stops at its end, while the looping shot passes its event once per round.
        // The event lies over 0.1 s from both ends of the clip, so being a frame off at the finish
        // neither adds nor loses one.
        EXPECT_EQ(probe->count, kind.dino ? 1 : 3);
    }
}

// Each state moves the figure away from its idle pose in its own way; the poser starts every
// frame from the rest pose, so the same (state, time) always looks the same.
TEST_F(ContentUnitsTest, EveryStateIsVisible) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(*kind.prefix);
        CombatUnit* u = Spawn(*kind.prefix + "2");
        ASSERT_NE(u, nullptr);
        Transform* rig = u->anim->transform()->Find("Rig");
        ASSERT_NE(rig, nullptr);
        // One frame lets the idle pose be applied before it is recorded as the reference for the
        // later checks.
        Frames(1);
        const Vec3 restRig = rig->localPosition();
        const Quat restRigRot = rig->localRotation();

        // Victory: a jump.
        u->anim->Play(UnitClips::kVictory);
        Frames(13);  // about 0.25 s, the top of the hop
        EXPECT_GT(rig->localPosition().y - restRig.y, 0.3f);

        // Die: topples about 90 degrees and ends lower than it stood.
        u->anim->Play(UnitClips::kDie);
        // 80 frames are 1.6 s, meant to outlast the fall, so that the ten frames after it can show
        // an exactly unchanged position.
        Frames(80);
        EXPECT_GT(Angle(rig->localRotation(), restRigRot), 75.0f);
        const Vec3 lying = rig->localPosition();
        Frames(10);
        EXPECT_EQ(rig->localPosition(), lying) << "the clip holds its last pose";

        // Run: legs swing.
        const char* legName = kind.dino ? "Rig/LegFL" : "Rig/LegL";
        Transform* leg = u->anim->transform()->Find(legName);
        ASSERT_NE(leg, nullptr);
        u->anim->Play(UnitClips::kRun);
        Frames(1);
        // Taken one frame into the run, so the swing is measured from there over the next 12
        // frames, 0.24 s. The widest angle is kept because the leg may be on its way back at the
        // last sample.
        const Quat restLeg = leg->localRotation();
        float widest = 0;
        for (int i = 0; i < 12; ++i) {
            Frames(1);
            widest = std::fmax(widest, Angle(leg->localRotation(), restLeg));
        }
        EXPECT_GT(widest, 20.0f);
        // Telling only because the run follows the death clip: a leftover topple would show here
        // as a large angle.
        EXPECT_LT(Angle(rig->localRotation(), restRigRot), 1.0f) << "a new state starts from the rest pose";
    }
}

TEST_F(ContentUnitsTest, DinosaurOpensItsJawsThenSnapsThemShutOnTheBite) {
    CombatUnit* u = Spawn(GameDefine::prefix_dino + "1");
    ASSERT_NE(u, nullptr);
    Transform* jaw = u->anim->transform()->Find("Rig/Body/Head/Jaw");
    Transform* rig = u->anim->transform()->Find("Rig");
    ASSERT_TRUE(jaw && rig);
    auto* relay = u->anim->gameObject->GetComponent<DinoEvent>();
    relay->dinosaur = nullptr;
    u->anim->Play(UnitClips::kAttack);
    Frames(1);
    // Jaw angles below are measured from this pose, a pitch of 4 degrees, not from zero rotation.
    const Quat closed = Quat::Euler(4, 0, 0);
    // Wind-up: wide open, the body drawn back.
    while (u->anim->time() < UnitClips::kDinoBiteTime - 0.16f) Frames(1);
    EXPECT_GT(Angle(jaw->localRotation(), closed), 25.0f);
    EXPECT_LT(rig->localPosition().z, 0.0f);
    // The bite: shut, lunged forward.
    while (u->anim->time() < UnitClips::kDinoBiteTime) Frames(1);
    // The loop stops on the first frame at or past the bite time, up to a frame late, so the jaw
    // is allowed a few degrees.
    EXPECT_LT(Angle(jaw->localRotation(), closed), 8.0f);
    EXPECT_GT(rig->localPosition().z, 0.2f);
}

TEST_F(ContentUnitsTest, WarriorRecoilsRightAfterTheShot) {
    CombatUnit* u = Spawn(GameDefine::prefix_character + "1");
    ASSERT_NE(u, nullptr);
    Transform* weapon = u->anim->transform()->Find("Rig/Torso/Weapon");
    ASSERT_NE(weapon, nullptr);
    u->anim->gameObject->GetComponent<WeaponEvent>()->character = nullptr;
    u->anim->Play(UnitClips::kAttack);
    Frames(1);
    while (u->anim->time() < UnitClips::kShotTime - 0.03f) Frames(1);
    // Sampled just before the shot as the baseline for both later checks: the kick must move the
    // weapon back from it by more than 0.05, and the settled weapon must return to within 0.02.
    const float aimed = weapon->localPosition().z;
    while (u->anim->time() < UnitClips::kShotTime + 0.03f) Frames(1);
    EXPECT_LT(weapon->localPosition().z, aimed - 0.05f) << "kicked back by the shot";
    while (u->anim->time() < UnitClips::kShotLength - 0.05f) Frames(1);
    // Read up to 0.05 s before the clip's end, more than two frames, because the shot loops and a
    // later sample could already belong to the next round.
    EXPECT_NEAR(weapon->localPosition().z, aimed, 0.02f) << "settled before the next shot";
}

}  // namespace
