/*
 * Models the soldier out of simple solids and wires it to its poser. MakeShapes colours the solids
 * for a level, each in the local space of the joint it hangs from; Build places those joints, so a
 * shape's offsets and its joint's position have to be changed together. Head, arms and rifle are
 * children of the torso and follow its turns, while the legs hang from the rig beside it. The
 * joints are registered with the poser at the end, once they stand in their rest pose.
 */
#include "content/WarriorFigure.h"

#include "content/FigureKit.h"
#include "content/Palette.h"
#include "content/UnitClips.h"
#include "content/WarriorPoser.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"

namespace {
constexpr float kBaseScale = 1.08f;

struct Shapes {
    FigureKit::Shape leg, torso, head, armL, armR, weapon;
};

Shapes MakeShapes(int lv) {
    const Color main = Palette::Level(lv), dark = Palette::LevelDark(lv), light = Palette::LevelLight(lv);
    const Color cloth = Palette::Shade(Palette::Mix(main, Palette::Unit::kCloth, 0.6f), 0.9f);
    const Color boot = Palette::Shade(Palette::kLeather, 0.8f);
    const Color gun = Palette::kGunMetal;
    Shapes s;
    // The thigh box is centred half its height below the origin, so the leg swings from the hip.
    // The boot's sole ends at -0.46 - 0.06 = -0.52, which the hip height of 0.52 in Build brings
    // to the ground.
    s.leg.Box({0.15f, 0.44f, 0.17f}, cloth, {0, -0.22f, 0})
        .Box({0.17f, 0.12f, 0.25f}, boot, {0, -0.46f, 0.03f});
    // The chest layers step forward, with front faces at z 0.135, 0.15 and 0.162, so that no two
    // coincide and flicker.
    s.torso.Box({0.4f, 0.09f, 0.25f}, Palette::kLeather, {0, 0.03f, 0})
        .Box({0.08f, 0.07f, 0.02f}, Palette::kCoin, {0, 0.03f, 0.13f})
        .Box({0.42f, 0.34f, 0.27f}, main, {0, 0.24f, 0})
        .Box({0.24f, 0.2f, 0.02f}, light, {0, 0.27f, 0.14f})
        .Box({0.1f, 0.1f, 0.02f}, dark, {0, 0.27f, 0.152f})
        .Ball(0.12f, dark, {0.25f, 0.4f, 0}, {1, 0.7f, 1.1f})
        .Ball(0.12f, dark, {-0.25f, 0.4f, 0}, {1, 0.7f, 1.1f})
        // A backpack with a rolled blanket: reads as a soldier from behind.
        .Box({0.3f, 0.3f, 0.13f}, Palette::kLeather, {0, 0.24f, -0.19f})
        .Box({0.22f, 0.1f, 0.02f}, Palette::Shade(Palette::kLeather, 0.7f), {0, 0.2f, -0.26f})
        .Rod(0.06f, 0.34f, dark, {0, 0.42f, -0.2f}, FigureKit::AlongX(), 8);
    s.head.Rod(0.065f, 0.1f, Palette::kSkin, {0, 0.03f, 0})
        .Ball(0.15f, Palette::kSkin, {0, 0.16f, 0.01f}, Vec3::One(), 6, 10)
        .Box({0.035f, 0.05f, 0.02f}, Palette::kPupil, {0.055f, 0.165f, 0.155f})
        .Box({0.035f, 0.05f, 0.02f}, Palette::kPupil, {-0.055f, 0.165f, 0.155f})
        .Ball(0.175f, main, {0, 0.245f, -0.02f}, {1, 0.72f, 1.02f}, 6, 12)
        .Rod(0.178f, 0.05f, dark, {0, 0.215f, -0.01f}, Quat{}, 12)
        .Box({0.06f, 0.12f, 0.3f}, light, {0, 0.39f, -0.03f});
    // Both arms hang straight down from the shoulder here; the rifle grip comes from the turns
    // given in Build.
    auto arm = [&](FigureKit::Shape& a) {
        a.Box({0.11f, 0.34f, 0.12f}, main, {0, -0.15f, 0}).Ball(0.065f, Palette::kSkin, {0, -0.34f, 0});
    };
    arm(s.armL);
    arm(s.armR);
    // A chunky blaster: stock, body, an energy cell in the unit's colour, long barrel.
    s.weapon.Box({0.08f, 0.11f, 0.15f}, Palette::kLeather, {0, -0.03f, -0.17f})
        .Box({0.1f, 0.13f, 0.34f}, gun, {0, 0, 0.05f})
        .Box({0.065f, 0.07f, 0.16f}, main, {0, 0.095f, 0.03f})
        .Rod(0.04f, 0.46f, gun, {0, 0.02f, 0.4f}, FigureKit::AlongZ(), 8)
        .Rod(0.058f, 0.07f, light, {0, 0.02f, 0.62f}, FigureKit::AlongZ(), 8);
    return s;
}

}  // namespace

WarriorFigure::Result WarriorFigure::Build(Transform* parent, int lv) {
    const Shapes& s = FigureKit::PerLevel(lv, MakeShapes);
    const float scale = kBaseScale * Palette::LevelScale(lv);
    Result r;
    auto* poser = FigureKit::BeginFigure<WarriorPoser>(r, parent, scale, UnitClips::AddWarriorStates);

    // An extra joint between model and body: poses move and tilt the whole soldier through it and
    // leave the model's own transform alone.
    Transform* rig = FigureKit::Pivot("Rig", r.model, {});
    Transform* legL = FigureKit::Part("LegL", rig, {-0.11f, 0.52f, 0}, s.leg);
    Transform* legR = FigureKit::Part("LegR", rig, {0.11f, 0.52f, 0}, s.leg);
    Transform* torso = FigureKit::Part("Torso", rig, {0, 0.52f, 0}, s.torso);
    Transform* head = FigureKit::Part("Head", torso, {0, 0.44f, 0}, s.head);
    // Both hands on the rifle: the right one on the grip, the left one under the barrel.
    Transform* armR = FigureKit::Part("ArmR", torso, {0.26f, 0.37f, 0}, s.armR, Quat::Euler(-72, -12, 0));
    Transform* armL = FigureKit::Part("ArmL", torso, {-0.26f, 0.37f, 0}, s.armL, Quat::Euler(-80, 28, 0));
    Transform* weapon = FigureKit::Part("Weapon", torso, {0.09f, 0.27f, 0.3f}, s.weapon);
    // The barrel's end ring reaches z 0.62 + 0.035 = 0.655, so this point lies just in front of
    // it. As a child of the weapon it follows the recoil.
    r.hook = FigureKit::Pivot("hook", weapon, {0, 0.02f, 0.68f});

    // AddRest returns the number by which Pose addresses the part in Move and Turn; a part not
    // registered here would keep -1.
    poser->rig = poser->AddRest(rig);
    poser->torso = poser->AddRest(torso);
    poser->head = poser->AddRest(head);
    poser->armL = poser->AddRest(armL);
    poser->armR = poser->AddRest(armR);
    poser->legL = poser->AddRest(legL);
    poser->legR = poser->AddRest(legR);
    poser->weapon = poser->AddRest(weapon);

    // Unscaled, the helmet dome tops out at about 1.33 and its crest at 1.41, so the height lies
    // between them. The hp bar and collider are placed from these scaled sizes.
    r.height = 1.36f * scale;
    r.width = 0.62f * scale;
    r.length = r.width;
    return r;
}
