/*
 * Draws the HUD's pictures from layered shapes, so no image files are needed. Shapes are given in
 * fractions of the picture, with y growing upwards, and each one is painted over those before it,
 * so dark outlines come first and details last. ButtonFace and Panel depend on their arguments and
 * make a picture on every call. The fixed pictures are function-local statics, made on the first
 * call and then shared, so a change to one returned sprite would show wherever it is used.
 */
#include "content/HudSprites.h"

#include <algorithm>
#include <string>

#include "content/Palette.h"
#include "content/UiKit.h"
#include "engine/ui/Sprite.h"

namespace {
constexpr Color kInk = UiKit::kInk;  // outlines and dark details of every HUD picture
constexpr Color kWhite = UiKit::kWhite;

using S = SpriteShape;

std::shared_ptr<Sprite> Make(const std::string& name, std::initializer_list<SpriteShape> shapes) {
    return UiKit::Picture(name, shapes);
}
}  // namespace

std::shared_ptr<Sprite> HudSprites::ButtonFace(Color face, Vec2 size) {
    // Thicknesses in canvas units, turned into fractions of this button's sides.
    constexpr float kOutline = 6, kBevel = 16, kCorner = 34;
    // Keeps the divisions below from meeting a zero or negative side.
    const float w = std::max(size.x, 1.0f), h = std::max(size.y, 1.0f);
    // For the 428 x 200 fight button this gives ox = 0.014, oy = 0.03 and bevel = 0.08. The face
    // needs a height above 6 + 6 + 16 = 28 units to have anything left of it.
    const float ox = kOutline / w, oy = kOutline / h, bevel = kBevel / h;
    // Measured against the shorter side and capped at half of it, where the ends are fully round:
    // 34 / 200 = 0.17 for the fight button, 34 / 124 = 0.27 for an icon button.
    const float radius = std::min(0.5f, kCorner / std::min(w, h));
    const Color dark = Palette::Shade(face, 0.62f), light = Palette::Mix(face, kWhite, 0.22f);
    // The face starts one bevel higher than the dark layer but ends at the same top, so the dark
    // colour shows as a band at the bottom only. The gloss ends at 0.94 - oy, which is 0.06 below
    // the face's top edge.
    return Make("button_face",
                {
                    S::Round({0, 0, 1, 1}, kInk, radius),                                      // outline
                    S::Round({ox, oy, 1 - 2 * ox, 1 - 2 * oy}, dark, radius),                  // bevel
                    S::Round({ox, oy + bevel, 1 - 2 * ox, 1 - 2 * oy - bevel}, face, radius),  // face
                    S::Round({ox + 0.05f, 0.64f, 1 - 2 * ox - 0.1f, 0.3f - oy}, light,
                             radius * 0.8f),  // gloss
                });
}

std::shared_ptr<Sprite> HudSprites::Panel(Color fill, float radius) {
    // The default radius of 0.5 rounds the ends fully, which turns wide panels into pills and
    // square ones into discs.
    return Make("panel", {S::Round({0, 0, 1, 1}, fill, radius)});
}

std::shared_ptr<Sprite> HudSprites::Coin() {
    // The dark and the bright disc both end at 0.94, but the bright one starts at 0.14 instead of
    // 0.06, so a shaded edge remains below. Ring and bar are centred at height 0.54 like the
    // bright disc, not at 0.5.
    static auto s =
        Make("coin", {S::Disc({0, 0, 1, 1}, Palette::Hud::kCoinRim),
                      S::Disc({0.06f, 0.06f, 0.88f, 0.88f}, Palette::kCoinDark),
                      S::Disc({0.06f, 0.14f, 0.88f, 0.8f}, Palette::kCoin),
                      S::Of(S::Kind::Ring, {0.22f, 0.26f, 0.56f, 0.56f}, Palette::Hud::kCoinMark, 0.16f),
                      S::Round({0.44f, 0.36f, 0.12f, 0.36f}, Palette::Hud::kCoinMark, 0.5f),
                      S::Disc({0.2f, 0.6f, 0.18f, 0.14f}, Palette::kGoldShine)});
    return s;
}

std::shared_ptr<Sprite> HudSprites::MarkerBase() {
    // The same shading as on the coin: two discs with a common top at 0.91, the lower one showing
    // from 0.09 to 0.16.
    static auto s = Make("marker_base",
                         {S::Disc({0, 0, 1, 1}, kInk), S::Disc({0.09f, 0.09f, 0.82f, 0.82f}, Palette::kSlate),
                          S::Disc({0.09f, 0.16f, 0.82f, 0.75f}, Palette::Hud::kMarkerFace)});
    return s;
}

std::shared_ptr<Sprite> HudSprites::MarkerReached() {
    // Uses the rectangles of MarkerBase's two inner discs and has no ink disc of its own, so it
    // has to lie on a base to get its rim.
    static auto s = Make("marker_reached", {S::Disc({0.09f, 0.09f, 0.82f, 0.82f}, Palette::kGoldEdge),
                                            S::Disc({0.09f, 0.16f, 0.82f, 0.75f}, Palette::kGold),
                                            S::Disc({0.24f, 0.56f, 0.3f, 0.22f}, Palette::kGoldPale)});
    return s;
}

// A sword pointing up: blade, guard, grip, pommel.
std::shared_ptr<Sprite> HudSprites::BattleIcon() {
    // The first four shapes are the whole sword in ink, the last four the same parts 0.04 to 0.05
    // narrower on each side, which leaves the outline. Tip and blade overlap slightly so that no
    // seam shows.
    static auto s =
        Make("icon_battle", {S::Tri({0.5f, 0.95f}, {0.37f, 0.74f}, {0.63f, 0.74f}, kInk),
                             S::Of(S::Kind::Rect, {0.37f, 0.36f, 0.26f, 0.4f}, kInk),
                             S::Round({0.2f, 0.26f, 0.6f, 0.15f}, kInk, 0.5f),
                             S::Of(S::Kind::Rect, {0.41f, 0.06f, 0.18f, 0.24f}, kInk),
                             S::Tri({0.5f, 0.89f}, {0.42f, 0.75f}, {0.58f, 0.75f}, kWhite),
                             S::Of(S::Kind::Rect, {0.42f, 0.4f, 0.16f, 0.36f}, kWhite),
                             S::Round({0.24f, 0.29f, 0.52f, 0.09f}, Palette::kCoin, 0.5f),
                             S::Of(S::Kind::Rect, {0.45f, 0.1f, 0.1f, 0.18f}, Palette::Hud::kSwordGrip)});
    return s;
}

// A skull in a red ring: the level to beat at the end of the block.
std::shared_ptr<Sprite> HudSprites::BossIcon() {
    // The ink and red discs reach beyond the 0 to 1 square, which makes the ring wider than the
    // rectangle the icon is given. Eyes and tooth gaps mirror each other about x = 0.5, so move
    // them in pairs.
    static auto s = Make(
        "icon_boss", {S::Disc({-0.08f, -0.08f, 1.16f, 1.16f}, kInk),
                      S::Disc({-0.03f, -0.03f, 1.06f, 1.06f}, Palette::kRedFace),
                      S::Disc({0.05f, 0.05f, 0.9f, 0.9f}, Palette::Hud::kBossShade),
                      S::Disc({0.22f, 0.34f, 0.56f, 0.5f}, Palette::Hud::kBone),
                      S::Round({0.32f, 0.18f, 0.36f, 0.26f}, Palette::Hud::kBone, 0.3f),
                      S::Disc({0.3f, 0.46f, 0.16f, 0.17f}, kInk), S::Disc({0.54f, 0.46f, 0.16f, 0.17f}, kInk),
                      S::Tri({0.5f, 0.44f}, {0.45f, 0.35f}, {0.55f, 0.35f}, kInk),
                      S::Of(S::Kind::Rect, {0.43f, 0.18f, 0.03f, 0.12f}, kInk),
                      S::Of(S::Kind::Rect, {0.54f, 0.18f, 0.03f, 0.12f}, kInk)});
    return s;
}

std::shared_ptr<Sprite> HudSprites::Gear() {
    // The white disc fills the middle of the white star, so just the star's tips stand out as
    // teeth; the ink disc on top is the hole.
    static auto s = Make("icon_gear", {S::StarIn({0.04f, 0.04f, 0.92f, 0.92f}, kInk, 8, 0.74f),
                                       S::StarIn({0.1f, 0.1f, 0.8f, 0.8f}, Palette::kIconWhite, 8, 0.72f),
                                       S::Disc({0.18f, 0.18f, 0.64f, 0.64f}, Palette::kIconWhite),
                                       S::Disc({0.33f, 0.33f, 0.34f, 0.34f}, kInk)});
    return s;
}

// Two cards, the front one with a star.
std::shared_ptr<Sprite> HudSprites::Cards() {
    // The back card is complete before the front one starts, and the front card's ink border
    // separates the two where they overlap, from x = 0.38 to 0.58.
    static auto s =
        Make("icon_cards", {S::Round({0.08f, 0.18f, 0.5f, 0.7f}, kInk, 0.2f),
                            S::Round({0.13f, 0.23f, 0.4f, 0.6f}, Palette::Hud::kCardBack, 0.16f),
                            S::Round({0.38f, 0.08f, 0.54f, 0.74f}, kInk, 0.2f),
                            S::Round({0.43f, 0.13f, 0.44f, 0.64f}, Palette::kWhite, 0.16f),
                            S::StarIn({0.48f, 0.26f, 0.34f, 0.38f}, Palette::Hud::kCardStar, 5, 0.45f)});
    return s;
}

// The advertisement badge: a purple plate with a play button.
std::shared_ptr<Sprite> HudSprites::PlayBadge() {
    // The shapes are proportioned for the HUD's 104 x 56 badge, where a disc of 0.34 by 0.6 comes
    // out at about 35 x 34 and looks round.
    static auto s =
        Make("badge_ad", {S::Round({0, 0, 1, 1}, kInk, 0.3f),
                          S::Round({0.05f, 0.08f, 0.9f, 0.84f}, Palette::Hud::kAdBadge, 0.28f),
                          S::Round({0.05f, 0.5f, 0.9f, 0.42f}, Palette::Hud::kAdBadgeLight, 0.28f),
                          S::Disc({0.1f, 0.2f, 0.34f, 0.6f}, kWhite),
                          S::Tri({0.21f, 0.34f}, {0.21f, 0.66f}, {0.34f, 0.5f}, Palette::Hud::kAdBadge)});
    return s;
}
