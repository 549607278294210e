/*
 * Models a dinosaur as eight coloured meshes and joins them into a transform tree that a DinoPoser
 * can move. MakeShapes draws each mesh around its own joint at unscaled size, and Build gets the
 * set for the level, hangs the parts under the scaled model and registers them with the poser.
 * Offsets in the two functions belong together: moving a joint in Build without adjusting the mesh
 * opens gaps or lifts the feet off the ground.
 */
#include "content/DinoFigure.h"

#include <algorithm>
#include <cmath>

#include "content/DinoPoser.h"
#include "content/FigureKit.h"
#include "content/Palette.h"
#include "content/UnitClips.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"

namespace {
// The dinosaur at level 1 is this big; Palette::LevelScale grows it from there.
constexpr float kBaseScale = 1.0f;

struct Shapes {
    // One mesh for each kind of moving part; leg and legBack are each used for two legs.
    FigureKit::Shape body, spikes, head, jaw, tail, tailTip, leg, legBack;
};

Shapes MakeShapes(int lv) {
    const Color main = Palette::Level(lv), dark = Palette::LevelDark(lv), light = Palette::LevelLight(lv);
    const Color jawCol = Palette::Shade(main, 0.85f);
    Shapes s;
    s.body.Ball(0.5f, main, {0, 0, 0}, {0.72f, 0.58f, 1.0f}, 7, 12)
        .Ball(0.5f, light, {0, -0.1f, 0.06f}, {0.58f, 0.42f, 0.82f}, 6, 10);
    // Back plates along the spine, tallest over the shoulders.
    const float spikeZ[] = {0.3f, 0.1f, -0.1f, -0.3f};
    const float spikeH[] = {0.2f, 0.27f, 0.25f, 0.18f};
    for (int i = 0; i < 4; ++i) {
        // Finds the height of the body's surface under the plate. The body ball is 0.5 long and
        // 0.29 high from its centre, so at z 0.3 the ratio is 0.6 and the top is 0.29 * 0.8 =
        // 0.232. The max keeps the square root valid if a plate is placed beyond the body's end.
        float zr = spikeZ[i] / 0.5f;
        float top = 0.29f * std::sqrt(std::max(0.0f, 1 - zr * zr));
        // The mesh is centred on its position, so half the height puts its base on the surface and
        // the 0.04 sinks it in, leaving no gap on the curve.
        s.spikes.Spike(0.085f, spikeH[i], dark, {0, top + spikeH[i] * 0.5f - 0.04f, spikeZ[i]},
                       Quat::Euler(-12, 0, 0), 4);
    }
    // A short thick neck lifts the head above the back, so the head shows from behind too.
    const Vec3 up{0, 0.2f, 0.04f};
    // The origin is the neck joint. Only the neck ball leaves out `up`; every other head piece
    // needs it to stay with the raised skull.
    s.head.Ball(0.5f, main, {0, 0.08f, 0.0f}, {0.32f, 0.42f, 0.34f}, 5, 8)
        .Ball(0.5f, main, Vec3{0, 0.1f, 0.1f} + up, {0.48f, 0.4f, 0.48f}, 6, 10)
        .Box({0.36f, 0.15f, 0.32f}, main, Vec3{0, 0.04f, 0.36f} + up)
        .Box({0.44f, 0.06f, 0.13f}, dark, Vec3{0, 0.28f, 0.2f} + up)
        .Spike(0.05f, 0.14f, dark, Vec3{0.12f, 0.34f, 0.08f} + up, Quat::Euler(-30, 0, -20), 4)
        .Spike(0.05f, 0.14f, dark, Vec3{-0.12f, 0.34f, 0.08f} + up, Quat::Euler(-30, 0, 20), 4)
        .Ball(0.08f, Palette::kEyeWhite, Vec3{0.15f, 0.2f, 0.25f} + up)
        .Ball(0.08f, Palette::kEyeWhite, Vec3{-0.15f, 0.2f, 0.25f} + up)
        .Ball(0.045f, Palette::kPupil, Vec3{0.175f, 0.205f, 0.295f} + up, Vec3::One(), 4, 6)
        .Ball(0.045f, Palette::kPupil, Vec3{-0.175f, 0.205f, 0.295f} + up, Vec3::One(), 4, 6)
        .Box({0.04f, 0.03f, 0.02f}, dark, Vec3{0.07f, 0.1f, 0.52f} + up)
        .Box({0.04f, 0.03f, 0.02f}, dark, Vec3{-0.07f, 0.1f, 0.52f} + up);
    // Turned to point down. The snout's underside is at y 0.165 and the teeth span 0.10 to 0.18,
    // so their roots are buried.
    for (float x : {-0.14f, -0.05f, 0.05f, 0.14f})
        s.head.Spike(0.026f, 0.08f, Palette::kTooth, Vec3{x, -0.06f, 0.44f} + up, Quat::Euler(180, 0, 0), 4);
    // The box lies almost wholly in front of the origin, z -0.02 to 0.32, so turning the part
    // about its origin swings the front open.
    s.jaw.Box({0.32f, 0.08f, 0.34f}, jawCol, {0, -0.05f, 0.15f})
        .Box({0.27f, 0.02f, 0.29f}, Palette::Unit::kTongue, {0, -0.005f, 0.14f});
    for (float x : {-0.11f, 0.0f, 0.11f})
        s.jaw.Spike(0.024f, 0.07f, Palette::kTooth, {x, 0.02f, 0.27f}, Quat{}, 4);
    // A long tail with a light underside and dark stripes on top: the first thing seen of a
    // dinosaur from behind.
    s.tail.Ball(0.5f, main, {0, 0, -0.16f}, {0.34f, 0.3f, 0.48f}, 5, 8)
        .Box({0.2f, 0.04f, 0.08f}, dark, {0, 0.14f, -0.12f})
        .Box({0.16f, 0.04f, 0.08f}, dark, {0, 0.12f, -0.3f});
    s.tailTip.Spike(0.12f, 0.46f, main, {0, 0, -0.19f}, FigureKit::AlongMinusZ(), 8)
        .Box({0.12f, 0.04f, 0.07f}, dark, {0, 0.07f, -0.04f})
        .Spike(0.05f, 0.12f, dark, {0, 0.05f, -0.3f}, Quat::Euler(-60, 0, 0), 4);
    // Thigh, shin and a dark foot with claws; the hind legs are a little heavier.
    auto leg = [&](FigureKit::Shape& l, float k) {
        // The k factor thickens the leg, but the foot keeps its height and y offset. Its sole is
        // at -0.46 - 0.04 = -0.5, which meets the ground from a hip at y 0.5 for front and hind
        // legs alike.
        l.Ball(0.5f, main, {0, -0.12f, 0}, Vec3{0.22f, 0.32f, 0.26f} * k, 5, 8)
            .Box(Vec3{0.15f, 0.3f, 0.17f} * k, main, {0, -0.32f, 0})
            .Box({0.21f * k, 0.08f, 0.27f}, dark, {0, -0.46f, 0.05f});
        for (float x : {-0.06f, 0.0f, 0.06f})
            l.Spike(0.022f, 0.07f, Palette::kTooth, {x * k, -0.47f, 0.2f}, FigureKit::AlongZ(), 4);
    };
    leg(s.leg, 1.0f);
    leg(s.legBack, 1.12f);
    return s;
}

}  // namespace

DinoFigure::Result DinoFigure::Build(Transform* parent, int lv) {
    const Shapes& s = FigureKit::PerLevel(lv, MakeShapes);
    const float scale = kBaseScale * Palette::LevelScale(lv);
    Result r;
    // Has to come before the parts, because it fills in r.model, the parent of the rig.
    auto* poser = FigureKit::BeginFigure<DinoPoser>(r, parent, scale, UnitClips::AddDinoStates);

    Transform* rig = FigureKit::Pivot("Rig", r.model, {});
    Transform* body = FigureKit::Part("Body", rig, {0, 0.66f, 0}, s.body);
    FigureKit::Part("Spikes", body, {}, s.spikes);
    Transform* head = FigureKit::Part("Head", body, {0, 0.14f, 0.4f}, s.head);
    Transform* jaw = FigureKit::Part("Jaw", head, {0, 0.18f, 0.26f}, s.jaw);
    Transform* tail = FigureKit::Part("Tail", body, {0, 0.02f, -0.42f}, s.tail, Quat::Euler(4, 0, 0));
    // The spike begins 0.04 in front of this joint, inside the tail ball, which hides the seam.
    Transform* tip = FigureKit::Part("TailTip", tail, {0, 0, -0.34f}, s.tailTip, Quat::Euler(-6, 0, 0));
    // The legs hang from the rig, not the body, so moving the body alone leaves the feet in place.
    Transform* legs[4] = {
        FigureKit::Part("LegFL", rig, {0.24f, 0.5f, 0.3f}, s.leg),
        FigureKit::Part("LegFR", rig, {-0.24f, 0.5f, 0.3f}, s.leg),
        FigureKit::Part("LegBL", rig, {0.26f, 0.5f, -0.26f}, s.legBack),
        FigureKit::Part("LegBR", rig, {-0.26f, 0.5f, -0.26f}, s.legBack),
    };

    poser->rig = poser->AddRest(rig);
    poser->body = poser->AddRest(body);
    poser->head = poser->AddRest(head);
    poser->jaw = poser->AddRest(jaw);
    poser->tail = poser->AddRest(tail);
    poser->tailTip = poser->AddRest(tip);
    // Keeps the order of the array above: 0 and 1 are the front legs, 2 and 3 the hind ones.
    for (int i = 0; i < 4; ++i) poser->legs[i] = poser->AddRest(legs[i]);

    // Set by hand, not measured from the meshes, so they need updating when the shapes change. At
    // scale 1.5 the height is 1.95.
    r.height = 1.3f * scale;
    r.length = 2.0f * scale;
    r.width = 0.8f * scale;
    return r;
}
