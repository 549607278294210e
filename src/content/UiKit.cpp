/*
 * Builds UI elements in steps: At or Stretch creates an object with its RectTransform, Paint,
 * Words or Press then adds a component to it, and Popup and CloseButton chain these calls into
 * finished widgets. Pictures are lists of shapes in 0 to 1 coordinates with y upward, given back
 * to front, so an outline is a larger dark shape placed before the coloured one. Picture makes a
 * new sprite on each call, while the close cross is built once and shared.
 */
#include "content/UiKit.h"

#include <cmath>

#include "content/Palette.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace {

// A bar from a to b, `w` wide, as two triangles (sprites have no rotated rectangles).
void Bar(std::vector<SpriteShape>& out, Vec2 a, Vec2 b, float w, Color c) {
    const float dx = b.x - a.x, dy = b.y - a.y, len = std::sqrt(dx * dx + dy * dy);
    // The bar's normal, scaled to half the width. From (0.28, 0.28) to (0.72, 0.72) with w 0.2,
    // len is about 0.622 and n about (-0.071, 0.071). The two ends must differ, or len is zero and
    // the corners are not numbers.
    const Vec2 n{-dy / len * w * 0.5f, dx / len * w * 0.5f};
    out.push_back(SpriteShape::Tri(a + n, b + n, b - n, c));
    // Shares the diagonal from a + n to b - n with the first triangle, which completes the
    // rectangle.
    out.push_back(SpriteShape::Tri(a + n, b - n, a - n, c));
}

std::shared_ptr<Sprite> CloseCross() {
    static auto s = [] {
        auto sprite = std::make_shared<Sprite>();
        sprite->name = "close_cross";
        // The ink pass finishes both strokes before the white pass starts; going stroke by stroke
        // would lay the second ink bar across the first white one. The widths leave (0.2 - 0.11) /
        // 2 = 0.045 of ink along each side.
        for (float w : {0.2f, 0.11f}) {
            const Color c = w > 0.15f ? UiKit::kInk : UiKit::kWhite;
            Bar(sprite->shapes, {0.28f, 0.28f}, {0.72f, 0.72f}, w, c);
            Bar(sprite->shapes, {0.28f, 0.72f}, {0.72f, 0.28f}, w, c);
        }
        return sprite;
    }();
    return s;
}
}  // namespace

GameObject* UiKit::At(const std::string& name, Transform* parent, Vec2 pos, Vec2 size, Vec2 anchor) {
    GameObject* go = GameObject::Create(name, parent);
    auto* rt = go->AddComponent<RectTransform>();
    // With both anchors on one point the element does not stretch with its parent, so sizeDelta is
    // its plain size.
    rt->SetAnchors(anchor, anchor);
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
}

GameObject* UiKit::Stretch(const std::string& name, Transform* parent, float inset) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Stretch(inset, inset, inset, inset);
    return go;
}

Image* UiKit::Paint(GameObject* go, std::shared_ptr<Sprite> sprite, Color tint, bool catches) {
    auto* image = go->AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->color = tint;
    image->raycastTarget = catches;
    return image;
}

Text* UiKit::Words(GameObject* go, const std::string& text, float size, Color color) {
    auto* t = go->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->color = color;
    t->outlineColor = kInk;
    // Grows with the font to keep the outline in proportion: 7.02 at size 78, 3.24 at size 36.
    t->outlineWidth = size * 0.09f;
    return t;
}

Button* UiKit::Press(GameObject* go, Image* face, std::function<void()> onClick) {
    // Overrides what Paint set, so a face painted with the default still takes the pointer;
    // CloseButton relies on this. The face must not be null.
    face->raycastTarget = true;
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = face;
    button->AddListener(std::move(onClick));
    return button;
}

std::shared_ptr<Sprite> UiKit::Picture(const std::string& name, std::initializer_list<SpriteShape> shapes) {
    auto s = std::make_shared<Sprite>();
    s->name = name;
    // Copied, because the array behind an initializer_list lives no longer than the caller's
    // expression.
    s->shapes.assign(shapes.begin(), shapes.end());
    return s;
}

std::shared_ptr<Sprite> UiKit::Ribbon(Color face) {
    // The dark and coloured plates both end at 0.96 but start at 0.17 and 0.27, which leaves a
    // dark lip of 0.1 along the bottom; the light strip is a gloss near the top.
    const Color dark = Palette::Shade(face, 0.6f), light = Palette::Mix(face, kWhite, 0.35f);
    return Picture("ribbon", {
                                 // Folded tails behind the plate.
                                 SpriteShape::Tri({0.0f, 0.12f}, {0.14f, 0.62f}, {0.14f, 0.0f}, kInk),
                                 SpriteShape::Tri({1.0f, 0.12f}, {0.86f, 0.62f}, {0.86f, 0.0f}, kInk),
                                 SpriteShape::Tri({0.025f, 0.15f}, {0.14f, 0.55f}, {0.14f, 0.06f}, dark),
                                 SpriteShape::Tri({0.975f, 0.15f}, {0.86f, 0.55f}, {0.86f, 0.06f}, dark),
                                 SpriteShape::Round({0.08f, 0.12f, 0.84f, 0.88f}, kInk, 0.3f),
                                 SpriteShape::Round({0.095f, 0.17f, 0.81f, 0.79f}, dark, 0.28f),
                                 SpriteShape::Round({0.095f, 0.27f, 0.81f, 0.69f}, face, 0.28f),
                                 SpriteShape::Round({0.13f, 0.7f, 0.74f, 0.18f}, light, 0.5f),
                             });
}

Transform* UiKit::Popup(Transform* root, const std::string& title, Vec2 panelSize,
                        std::function<void()> onClose) {
    // Carries no Button, so a press beside the panel is swallowed without closing the popup.
    Paint(Stretch("backdrop", root), Sprite::Solid("backdrop", kWhite), Palette::kBackdrop, true);

    GameObject* panel = At("panel", root, {0, 0}, panelSize);
    Paint(panel,
          Picture("popup_panel",
                  {SpriteShape::Round({0, 0, 1, 1}, kInk, 0.1f),
                   SpriteShape::Round({0.012f, 0.01f, 0.976f, 0.98f}, Palette::kPanel, 0.09f),
                   SpriteShape::Round({0.04f, 0.04f, 0.92f, 0.78f}, Palette::kPanelInner, 0.07f)}),
          kWhite, true);

    // The ribbon's plate is 0.84 of its width, about 0.72 of the panel's, so the title's 0.6 fits
    // inside it.
    GameObject* ribbon = At("title", &panel->transform, {0, 6}, {panelSize.x * 0.86f, 170}, {0.5f, 1});
    Paint(ribbon, Ribbon(Palette::kBlueFace));
    Words(At("text", &ribbon->transform, {0, 18}, {panelSize.x * 0.6f, 110}), title, 78);

    // The centre sits 14 inside the corner and the radius is 59, so the button sticks out 45 past
    // the panel's top and right edges.
    CloseButton(&panel->transform, {-14, -14}, 118, {1, 1}, std::move(onClose));
    return &panel->transform;
}

GameObject* UiKit::CloseButton(Transform* parent, Vec2 pos, float size, Vec2 anchor,
                               std::function<void()> onClick) {
    GameObject* close = At("btnClose", parent, pos, {size, size}, anchor);
    Image* face = Paint(
        close, Picture("close_face", {SpriteShape::Disc({0, 0, 1, 1}, kInk),
                                      SpriteShape::Disc({0.06f, 0.06f, 0.88f, 0.88f},
                                                        Palette::Shade(Palette::kRedFace, 0.6f)),
                                      SpriteShape::Disc({0.06f, 0.12f, 0.88f, 0.82f}, Palette::kRedFace)}));
    // Left out of pointer catching, so a press on the cross reaches the face, which is the
    // button's target.
    Paint(Stretch("cross", &close->transform, 6), CloseCross());
    Press(close, face, std::move(onClick));
    return close;
}
