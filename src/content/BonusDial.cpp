/*
 * Computes the dial's angle table and draws its artwork from the same multiplier list and step, so
 * what the player sees and what the arrow test reads stay in line. Segments gives the angles as
 * negative degrees, while the drawing code works in positive clockwise degrees from the top. Wheel
 * and Arrow build their sprites on the first call and hand out the same shared object afterwards.
 */
#include "content/BonusDial.h"

#include <cmath>

#include "content/Palette.h"
#include "content/UiKit.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr int kMultipliers[BonusDial::kSegments] = {2, 3, 2, 4, 2, 3, 2, 5};
constexpr int kFanSteps = 8;  // triangles per wedge: the rim hides what is left of the polygon
constexpr Vec2 kCentre{0.5f, 0.5f};

// A point at `radius` (fraction of the side) and `clockwise` degrees from the top.
Vec2 Polar(float radius, float clockwise) {
    // Sine drives x and cosine drives y, which puts zero degrees at the top and turns clockwise:
    // Polar(0.5, 90) gives (1, 0.5), the right edge.
    const float a = clockwise * kDeg2Rad;
    return {kCentre.x + radius * std::sin(a), kCentre.y + radius * std::cos(a)};
}
}  // namespace

int BonusDial::Multiplier(int segment) {
    // The second remainder brings negative indexes into range: -1 % 8 is -1, adding 8 gives 7, and
    // segment 7 is the x5.
    return kMultipliers[((segment % kSegments) + kSegments) % kSegments];
}

std::vector<XBonus> BonusDial::Segments() {
    std::vector<XBonus> list;
    // The 45 degree step is a whole number, so the cast loses nothing: segment 3 becomes {-135,
    // 4}.
    for (int i = 0; i < kSegments; ++i) list.push_back({static_cast<int32_t>(-kStep * i), Multiplier(i)});
    list.push_back({-360, Multiplier(0)});
    return list;
}

Color BonusDial::SegmentColor(int multiplier) {
    switch (multiplier) {
        case 2:
            return Palette::kBlueFace;
        case 3:
            return Palette::kGreenFace;
        case 4:
            return Palette::kOrangeFace;
        default:
            return Palette::kRedFace;
    }
}

std::shared_ptr<Sprite> BonusDial::Wheel() {
    static auto s = [] {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "bonus_wheel";
        // Order matters in this list: later shapes cover earlier ones, so the discs go from the
        // outermost inwards, and the wedges follow.
        auto& out = sprite->shapes;
        out.push_back(SpriteShape::Disc({0, 0, 1, 1}, UiKit::kInk));
        out.push_back(SpriteShape::Disc({0.02f, 0.02f, 0.96f, 0.96f}, Palette::kGoldEdge));
        out.push_back(SpriteShape::Disc({0.03f, 0.035f, 0.94f, 0.94f}, Palette::kGold));
        out.push_back(SpriteShape::Disc({0.075f, 0.075f, 0.85f, 0.85f}, UiKit::kInk));
        constexpr float kWedge = 0.415f;
        for (int i = 0; i < kSegments; ++i) {
            const Color face = SegmentColor(Multiplier(i));
            const Color light = Palette::Mix(face, UiKit::kWhite, 0.22f);
            // Starting half a step early centres the wedge on its angle: segment 0 runs from -22.5
            // to 22.5 degrees.
            const float from = kStep * static_cast<float>(i) - kStep * 0.5f;
            for (int k = 0; k < kFanSteps; ++k) {
                const float a0 = from + kStep * static_cast<float>(k) / kFanSteps;
                const float a1 = from + kStep * static_cast<float>(k + 1) / kFanSteps;
                out.push_back(SpriteShape::Tri(kCentre, Polar(kWedge, a0), Polar(kWedge, a1), face));
                // A lighter band near the rim gives the wedge some depth.
                out.push_back(
                    SpriteShape::Tri(Polar(kWedge * 0.72f, a0), Polar(kWedge, a0), Polar(kWedge, a1), light));
                // Together with the triangle before it, this fills the four-cornered strip between
                // 72% of the wedge radius and its outer edge.
                out.push_back(SpriteShape::Tri(Polar(kWedge * 0.72f, a0), Polar(kWedge, a1),
                                               Polar(kWedge * 0.72f, a1), light));
            }
        }
        // Separators and a stud on the rim between neighbouring wedges.
        for (int i = 0; i < kSegments; ++i) {
            const float edge = kStep * static_cast<float>(i) + kStep * 0.5f;
            const Vec2 tip = Polar(kWedge, edge), side = Polar(0.012f, edge + 90) - kCentre;
            out.push_back(SpriteShape::Tri(kCentre + side, tip + side, tip - side, UiKit::kInk));
            out.push_back(SpriteShape::Tri(kCentre + side, tip - side, kCentre - side, UiKit::kInk));
            const Vec2 stud = Polar(0.455f, edge);
            out.push_back(SpriteShape::Disc({stud.x - 0.022f, stud.y - 0.022f, 0.044f, 0.044f}, UiKit::kInk));
            out.push_back(
                SpriteShape::Disc({stud.x - 0.015f, stud.y - 0.015f, 0.03f, 0.03f}, Palette::kGoldShine));
        }
        return sprite;
    }();
    return s;
}

std::shared_ptr<Sprite> BonusDial::Arrow() {
    static auto s = UiKit::Picture(
        "bonus_arrow",
        {
            SpriteShape::Tri({0.5f, 0.93f}, {0.435f, 0.52f}, {0.565f, 0.52f}, UiKit::kInk),
            SpriteShape::Tri({0.5f, 0.9f}, {0.45f, 0.53f}, {0.55f, 0.53f}, Palette::Result::kArrow),
            SpriteShape::Tri({0.5f, 0.9f}, {0.5f, 0.53f}, {0.55f, 0.53f}, Palette::Result::kArrowShade),
            SpriteShape::Disc({0.405f, 0.405f, 0.19f, 0.19f}, UiKit::kInk),
            SpriteShape::Disc({0.42f, 0.42f, 0.16f, 0.16f}, Palette::kGoldEdge),
            SpriteShape::Disc({0.425f, 0.435f, 0.15f, 0.145f}, Palette::kGold),
            SpriteShape::Disc({0.45f, 0.51f, 0.05f, 0.04f}, Palette::kGoldShine),
        });
    return s;
}
