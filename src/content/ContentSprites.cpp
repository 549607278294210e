/*
 * Describes the hp bars, level badges and flat card pictures as lists of coloured shapes laid out
 * in a unit square, with y pointing up and later shapes covering earlier ones. A picture is put
 * together at its first request and kept in a function-local static, so later callers get the same
 * object and a change to it shows wherever it is used. Card is also the base of the 3D portraits:
 * CardPortraits copies its shapes and name, and relies on their order.
 */
#include "content/ContentSprites.h"

#include <array>
#include <string>

#include "content/Palette.h"
#include "engine/ui/Sprite.h"

namespace {
SpriteShape Shape(SpriteShape::Kind kind, Rect r, Color c, float radius = 0.2f) {
    return SpriteShape::Of(kind, r, c, radius);
}

SpriteShape Tri(Vec2 a, Vec2 b, Vec2 c, Color col) {
    return SpriteShape::Tri(a, b, c, col);
}

std::shared_ptr<Sprite> Bar(const char* name, Color fill) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->shapes.push_back(Shape(SpriteShape::Kind::RoundRect, {0, 0, 1, 1}, fill, 0.5f));
    // A lighter top half reads as a glossy bar at the small sizes it is drawn at.
    s->shapes.push_back(Shape(SpriteShape::Kind::RoundRect, {0.02f, 0.5f, 0.96f, 0.42f},
                              Palette::Mix(fill, Palette::kWhite, 0.35f), 0.5f));
    return s;
}

// Side views of the two figures in a card, drawn as the units look on the board.
void DrawDino(Sprite& s, Color body, Color dark, Color light) {
    using K = SpriteShape::Kind;
    // The figure faces right, towards larger x. The tail goes in first so that the body covers its
    // root.
    s.shapes.push_back(Tri({0.12f, 0.42f}, {0.36f, 0.52f}, {0.36f, 0.36f}, body));  // tail
    for (float x : {0.4f, 0.5f, 0.6f})
        s.shapes.push_back(Tri({x - 0.06f, 0.55f}, {x + 0.06f, 0.55f}, {x, 0.68f}, dark));
    // Drawn after the back plates to hide their bases: the middle plate runs from y 0.55 to 0.68
    // and the body's top is near 0.6, so about 0.08 of it shows.
    s.shapes.push_back(Shape(K::Circle, {0.3f, 0.3f, 0.42f, 0.3f}, body));    // body
    s.shapes.push_back(Shape(K::Circle, {0.36f, 0.3f, 0.3f, 0.16f}, light));  // belly
    s.shapes.push_back(Shape(K::Rect, {0.36f, 0.18f, 0.07f, 0.16f}, body));   // legs
    s.shapes.push_back(Shape(K::Rect, {0.58f, 0.18f, 0.07f, 0.16f}, body));
    s.shapes.push_back(Shape(K::Circle, {0.62f, 0.44f, 0.24f, 0.2f}, body));              // head
    s.shapes.push_back(Shape(K::RoundRect, {0.72f, 0.42f, 0.16f, 0.09f}, body, 0.4f));    // snout
    s.shapes.push_back(Shape(K::Circle, {0.72f, 0.54f, 0.06f, 0.06f}, Palette::kWhite));  // eye
    // The pupil's centre is at x 0.76 against 0.75 for the eye, which turns the look slightly
    // forward.
    s.shapes.push_back(Shape(K::Circle, {0.745f, 0.555f, 0.03f, 0.03f}, Palette::kPupil));
}

void DrawWarrior(Sprite& s, Color body, Color dark, Color light) {
    using K = SpriteShape::Kind;
    s.shapes.push_back(Shape(K::Rect, {0.41f, 0.14f, 0.07f, 0.2f}, Palette::kLeather));  // legs
    s.shapes.push_back(Shape(K::Rect, {0.52f, 0.14f, 0.07f, 0.2f}, Palette::kLeather));
    s.shapes.push_back(Shape(K::RoundRect, {0.37f, 0.33f, 0.26f, 0.24f}, body, 0.2f));  // torso
    s.shapes.push_back(Shape(K::Rect, {0.45f, 0.4f, 0.1f, 0.1f}, light));
    s.shapes.push_back(Shape(K::Circle, {0.42f, 0.57f, 0.16f, 0.16f}, Palette::kSkin));   // face
    // Has to follow the face: it spans y 0.64 to 0.76 and covers the face's upper part, which ends
    // at 0.73.
    s.shapes.push_back(Shape(K::Circle, {0.41f, 0.64f, 0.18f, 0.12f}, body));             // helmet
    s.shapes.push_back(Shape(K::Rect, {0.47f, 0.74f, 0.06f, 0.06f}, dark));               // crest
    // Starts inside the torso, at x 0.5, and reaches 0.86, so it must come after the torso to pass
    // in front of it.
    s.shapes.push_back(Shape(K::Rect, {0.5f, 0.42f, 0.36f, 0.06f}, Palette::kGunMetal));  // rifle
    s.shapes.push_back(Shape(K::Rect, {0.6f, 0.47f, 0.1f, 0.04f}, dark));
}
}  // namespace

std::shared_ptr<Sprite> ContentSprites::HpAlly() {
    static auto s = Bar("hp_ally", Palette::kAlly);
    return s;
}

std::shared_ptr<Sprite> ContentSprites::HpEnemy() {
    static auto s = Bar("hp_enemy", Palette::kEnemy);
    return s;
}

std::shared_ptr<Sprite> ContentSprites::HpBack() {
    static auto s = [] {
        auto b = std::make_shared<Sprite>();
        b->name = "hp_back";
        b->shapes.push_back(Shape(SpriteShape::Kind::RoundRect, {0, 0, 1, 1}, Palette::kHpBack, 0.5f));
        return b;
    }();
    return s;
}

std::shared_ptr<Sprite> ContentSprites::Badge(int lv) {
    static std::array<std::shared_ptr<Sprite>, Palette::kLevels> cache;
    // The clamp keeps the index inside the array: level 0 uses the first slot, and a level above
    // kLevels the last.
    auto& slot = cache[static_cast<size_t>(Clamp(lv, 1, Palette::kLevels) - 1)];
    if (!slot) {
        slot = std::make_shared<Sprite>();
        slot->name = "badge_" + std::to_string(lv);
        slot->shapes.push_back(Shape(SpriteShape::Kind::Circle, {0, 0, 1, 1}, Palette::kUnitInk));
        slot->shapes.push_back(
            Shape(SpriteShape::Kind::Circle, {0.12f, 0.12f, 0.76f, 0.76f}, Palette::Level(lv)));
    }
    return slot;
}

std::shared_ptr<Sprite> ContentSprites::Card(CharacterType kind, int lv, bool locked) {
    static std::array<std::shared_ptr<Sprite>, Palette::kLevels * 4> cache;
    // Zero-based and clamped; the code below uses li + 1 as the level, so an out-of-range request
    // gets the nearest valid card.
    const int li = Clamp(lv, 1, Palette::kLevels) - 1;
    auto& slot =
        cache[static_cast<size_t>((static_cast<int>(kind) * 2 + (locked ? 1 : 0)) * Palette::kLevels + li)];
    // The slot is a reference into the cache, so filling it below also stores the card for the
    // next call. The index gives each kind a block of unlocked levels followed by a block of
    // locked ones: kind value 1, unlocked, level 3 is slot 2 * kLevels + 2.
    if (slot) return slot;
    slot = std::make_shared<Sprite>();
    slot->name = std::string(kind == CharacterType::DINOSAUR ? "card_dino_" : "card_char_") +
                 std::to_string(li + 1) + (locked ? "_locked" : "");
    const Color frame = locked ? Palette::Cards::kLockedFrame : Palette::LevelDark(li + 1);
    const Color back =
        locked ? Palette::Cards::kLockedBack : Palette::Mix(Palette::Level(li + 1), Palette::kWhite, 0.7f);
    // The frame and the back must stay the first two shapes: CardPortraits takes exactly those as
    // the underlay of the 3D portrait, and a figure shape among them would show behind it.
    slot->shapes.push_back(Shape(SpriteShape::Kind::RoundRect, {0, 0, 1, 1}, frame, 0.12f));
    slot->shapes.push_back(Shape(SpriteShape::Kind::RoundRect, {0.05f, 0.05f, 0.9f, 0.9f}, back, 0.1f));
    // A locked card shows the figure as a dark shadow.
    const Color body = locked ? Palette::kSilhouette : Palette::Level(li + 1);
    // With one colour for all three shades, the parts drawn in them merge into a single outline.
    const Color dark = locked ? body : Palette::LevelDark(li + 1);
    const Color light = locked ? body : Palette::LevelLight(li + 1);
    if (kind == CharacterType::DINOSAUR)
        DrawDino(*slot, body, dark, light);
    else
        DrawWarrior(*slot, body, dark, light);
    return slot;
}
