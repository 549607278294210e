/*
 * Builds the settings and rating popups as trees of UI objects under a given parent. Register
 * passes the two builders on without calling them. A builder first makes a zero-scale root with
 * its screen component, then adds the panel and buttons, whose click handlers hold a bare pointer
 * to that component. It also stores the objects that change look, the switch states and the filled
 * stars, in the component's public fields. The component therefore has to exist before the first
 * button, and its fields are filled by the time the root is returned.
 */
#include "content/PopupBuilders.h"

#include <string>

#include "content/CardPopupBuilders.h"
#include "content/HudSprites.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progress/GameDefine.h"
#include "screens/RateUI.h"
#include "screens/SettingUI.h"

namespace {
constexpr Vec2 kSwitchSize{250, 112};
// A settings row, centred in the popup: icon at its left end, label, switch at its right end.
constexpr float kRowWidth = 700, kIconSize = 100, kGap = 16;
// Measured from the row's centre: -350 + 24 + 50 = -276, so the icon spans -326 to -226.
constexpr float kIconX = -kRowWidth * 0.5f + 24 + kIconSize * 0.5f;
// 350 - 30 - 125 = 195. SwitchRow places the switch by its right edge with the same inset of 30,
// so change both together or the icon and label shift against the switch.
constexpr float kSwitchCentreX = kRowWidth * 0.5f - 30 - kSwitchSize.x * 0.5f;
constexpr int kStars = 5;

// Common start of both popups. No builder raises the scale again, so a popup stays invisible until
// something else grows it.
GameObject* Root(const std::string& name, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    root->AddComponent<RectTransform>()->Stretch();
    // Grows in on its first frame; never drawn at full size before that.
    root->transform.SetLocalScale(Vec3::Zero());
    return root;
}

Text* TextIn(Transform* parent, const std::string& text, float size, Vec2 pos, Vec2 box,
             Color color = UiKit::kWhite) {
    return UiKit::Words(UiKit::At("text", parent, pos, box), text, size, color);
}

// The red cross over the right half of a crossed-out icon, in four triangles.
SpriteShape Cross(int part) {
    const Color red = Palette::kRedFace;
    switch (part) {
        // Parts 0 and 1 share the edge from (0.58, 0.3) to (0.94, 0.7), so together they fill one
        // slanted bar. Coordinates are fractions of the icon, with y pointing up.
        case 0:
            return SpriteShape::Tri({0.58f, 0.3f}, {0.64f, 0.24f}, {0.94f, 0.7f}, red);
        case 1:
            return SpriteShape::Tri({0.58f, 0.3f}, {0.94f, 0.7f}, {0.88f, 0.76f}, red);
        case 2:
            return SpriteShape::Tri({0.58f, 0.7f}, {0.64f, 0.76f}, {0.94f, 0.3f}, red);
        default:
            return SpriteShape::Tri({0.64f, 0.76f}, {0.94f, 0.3f}, {0.88f, 0.24f}, red);
    }
}

// A speaker with sound waves, or crossed out.
std::shared_ptr<Sprite> Speaker(bool on) {
    // Box and cone are identical in both pictures and end at x = 0.5, so switching changes just
    // the right-hand part, where either the waves or the cross are drawn.
    const Color body = Palette::kIconWhite;
    if (on)
        return UiKit::Picture("speaker_on",
                              {SpriteShape::Round({0.06f, 0.34f, 0.22f, 0.32f}, body, 0.2f),
                               SpriteShape::Tri({0.14f, 0.5f}, {0.5f, 0.86f}, {0.5f, 0.14f}, body),
                               SpriteShape::Round({0.6f, 0.4f, 0.08f, 0.2f}, body, 0.5f),
                               SpriteShape::Round({0.74f, 0.3f, 0.08f, 0.4f}, body, 0.5f),
                               SpriteShape::Round({0.88f, 0.2f, 0.08f, 0.6f}, body, 0.5f)});
    return UiKit::Picture("speaker_off", {SpriteShape::Round({0.06f, 0.34f, 0.22f, 0.32f}, body, 0.2f),
                                          SpriteShape::Tri({0.14f, 0.5f}, {0.5f, 0.86f}, {0.5f, 0.14f}, body),
                                          Cross(0), Cross(1), Cross(2), Cross(3)});
}

// A bar chart for the analytics switch, crossed out when off.
std::shared_ptr<Sprite> Chart(bool on) {
    const Color body = Palette::kIconWhite;
    // The bars stand on this base line: 0.1 + 0.06 = 0.16 is where they start, and their tops
    // reach 0.46, 0.68 and 0.88.
    const SpriteShape base = SpriteShape::Round({0.08f, 0.1f, 0.84f, 0.06f}, body, 0.5f);
    const SpriteShape low = SpriteShape::Round({0.14f, 0.16f, 0.16f, 0.3f}, body, 0.2f);
    const SpriteShape mid = SpriteShape::Round({0.38f, 0.16f, 0.16f, 0.52f}, body, 0.2f);
    const SpriteShape high = SpriteShape::Round({0.62f, 0.16f, 0.16f, 0.72f}, body, 0.2f);
    if (on) return UiKit::Picture("chart_on", {base, low, mid, high});
    return UiKit::Picture("chart_off", {base, low, mid, high, Cross(0), Cross(1), Cross(2), Cross(3)});
}

using IconLook = std::shared_ptr<Sprite> (*)(bool on);

// One look of a switch: a pill with its knob on the right (on) or the left (off).
GameObject* SwitchState(const std::string& name, Transform* parent, bool on, IconLook icon) {
    GameObject* state = UiKit::Stretch(name, parent);
    const Color face = on ? Palette::kGreenFace : Palette::Popup::kSwitchOff;
    // Three pills stacked back to front: an ink outline, a darker shade, then the face. The face
    // starts at height 0.14 and the shade at 0.06, which leaves a strip of about 9 units at the
    // bottom as a raised edge.
    UiKit::Paint(state, UiKit::Picture(name, {SpriteShape::Round({0, 0, 1, 1}, UiKit::kInk, 0.5f),
                                              SpriteShape::Round({0.03f, 0.06f, 0.94f, 0.88f},
                                                                 Palette::Shade(face, 0.65f), 0.5f),
                                              SpriteShape::Round({0.03f, 0.14f, 0.94f, 0.8f}, face, 0.5f)}));
    const float knob = kSwitchSize.y - 16;
    // The knob is 112 - 16 = 96 units across. Anchored to the right or left end, its centre lies 8
    // + 48 = 56 units inside that end, which leaves a rim of 8 all round.
    GameObject* dot = UiKit::At("knob", &state->transform, {on ? -8 - knob * 0.5f : 8 + knob * 0.5f, 0},
                                {knob, knob}, {on ? 1.0f : 0.0f, 0.5f});
    UiKit::Paint(dot,
                 UiKit::Picture("knob", {SpriteShape::Disc({0, 0, 1, 1}, UiKit::kInk),
                                         SpriteShape::Disc({0.07f, 0.07f, 0.86f, 0.86f}, Palette::kTextSoft),
                                         SpriteShape::Disc({0.07f, 0.14f, 0.86f, 0.79f}, UiKit::kWhite)}));
    // The word moves 50 units away from the knob, into the free part of the pill.
    TextIn(&state->transform, on ? "ON" : "OFF", 50, {on ? -50.0f : 50.0f, 2}, {130, 80});
    // The icon sits at the row's left end, outside the switch, and changes with it.
    UiKit::Paint(UiKit::At("icon", &state->transform, {kIconX - kSwitchCentreX, 0}, {kIconSize, kIconSize}),
                 icon(on));
    return state;
}

// Both looks use the same three nested stars and differ just in colour, so a filled star laid over
// an empty one covers it exactly.
std::shared_ptr<Sprite> StarLook(bool filled) {
    const Color face = filled ? Palette::kGold : Palette::kTabIdle;
    const Color edge = filled ? Palette::kGoldEdge : Palette::kInk;
    return UiKit::Picture(filled ? "rate_star" : "rate_star_empty",
                          {SpriteShape::StarIn({0, 0, 1, 1}, UiKit::kInk, 5, 0.5f),
                           SpriteShape::StarIn({0.08f, 0.07f, 0.84f, 0.84f}, edge, 5, 0.48f),
                           SpriteShape::StarIn({0.1f, 0.12f, 0.8f, 0.8f}, face, 5, 0.46f)});
}
}  // namespace

void PopupBuilders::Register() {
    // The functions are registered, not their results, so a fresh popup can be built for whichever
    // parent is passed in.
    Resources::RegisterTemplate(GameDefine::templatePath + GameDefine::settingUI, BuildSettings);
    Resources::RegisterTemplate(GameDefine::templatePath + GameDefine::rateUI, BuildRate);
    CardPopupBuilders::Register();
}

namespace {
// One labelled on/off switch of the settings popup; its two looks go to `on` and `off`.
void SwitchRow(Transform* panel, const char* name, const std::string& label, IconLook icon, float y,
               std::function<void()> onClick, GameObject*& on, GameObject*& off) {
    GameObject* row = UiKit::At(std::string(name) + "Row", panel, {0, y}, {kRowWidth, 160});
    UiKit::Paint(row, HudSprites::Panel(Palette::Popup::kSettingsRow, 0.35f));
    // The label fills the room between the icon and the switch, never under either.
    const float left = kIconX + kIconSize * 0.5f + kGap, right = kSwitchCentreX - kSwitchSize.x * 0.5f - kGap;
    TextIn(&row->transform, label, 60, {(left + right) * 0.5f, 0}, {right - left, 100});

    GameObject* toggle = UiKit::At(name, &row->transform, {-30, 0}, kSwitchSize, {1, 0.5f});
    // With anchor and pivot both on the right edge, the offset of -30 is the gap between the
    // switch and the row's end, whatever the switch's width.
    toggle->GetComponent<RectTransform>()->pivot = {1, 0.5f};
    // The press area is a clear image on the parent of both looks. Hiding one look and showing the
    // other therefore leaves the click handler in place.
    Image* hit = UiKit::Paint(toggle, Sprite::Solid("switch_hit", UiKit::kWhite), Palette::kClear);
    UiKit::Press(toggle, hit, std::move(onClick));
    // These references are the popup's own fields, so the assignment is what gives the screen its
    // two looks. Both are left active on the same spot; showing just one is up to the screen.
    on = SwitchState(std::string(name) + "On", &toggle->transform, true, icon);
    off = SwitchState(std::string(name) + "Off", &toggle->transform, false, icon);
}
}  // namespace

GameObject* PopupBuilders::BuildSettings(Transform* parent) {
    GameObject* root = Root("SettingUI", parent);
    auto* popup = root->AddComponent<SettingUI>();
    Transform* panel = UiKit::Popup(&root->transform, "SETTINGS", {820, 800}, [popup] { popup->Close(); });
    // Rows are 160 high and centred at 90 and -90, which leaves a gap of 20 between them.
    SwitchRow(
        panel, kSoundSwitch, "SOUND", Speaker, 90, [popup] { popup->OnClickSwitchSound(); },
        popup->soundOnState, popup->soundOffState);
    SwitchRow(
        panel, kAnalyticsSwitch, "ANALYTICS", Chart, -90, [popup] { popup->OnClickSwitchAnalytics(); },
        popup->analyticsOnState, popup->analyticsOffState);
    TextIn(panel, "Rumblox! v" + Application::version, 36, {0, -300}, {600, 60}, Palette::kTextMuted);
    return root;
}

GameObject* PopupBuilders::BuildRate(Transform* parent) {
    GameObject* root = Root("rateUI", parent);
    auto* popup = root->AddComponent<RateUI>();
    Transform* panel = UiKit::Popup(&root->transform, "RATE US", {900, 800}, [popup] { popup->Close(); });

    TextIn(panel, "Having fun?", 68, {0, 190}, {760, 90});
    TextIn(panel, "Tap the stars to rate Rumblox!", 42, {0, 110}, {760, 70}, Palette::kTextSoft);
    for (int i = 0; i < kStars; ++i) {
        // Names count from 1, so the first star is "btnStar1", the same number its click passes
        // on.
        const std::string name = kStarPrefix + std::to_string(i + 1);
        GameObject* star =
            UiKit::At(name, panel, {-320.0f + 160.0f * static_cast<float>(i), -20}, {150, 150});
        Image* empty = UiKit::Paint(star, StarLook(false));
        const int value = i + 1;
        UiKit::Press(star, empty, [popup, value] { popup->OnClickStar(value); });
        // The filled star is a child that stretches over the empty one. The empty star's image
        // stays the button's graphic, so the star can be pressed in either look.
        GameObject* filled = UiKit::Stretch("filled", &star->transform);
        UiKit::Paint(filled, StarLook(true));
        filled->SetActive(false);
        // Pushed in the order of the loop, so index i holds the star whose click value is i + 1.
        popup->liStar.push_back(filled);
    }

    constexpr Vec2 kSubmitSize{440, 150};
    GameObject* submit = UiKit::At(kSubmit, panel, {0, -250}, kSubmitSize);
    Image* face = UiKit::Paint(submit, HudSprites::ButtonFace(Palette::kGreenFace, kSubmitSize));
    UiKit::Press(submit, face, [popup] { popup->Submit(); });
    GameObject* label = GameObject::Create("text", &submit->transform);
    // The caption gets its own stretched child, because the button object already carries the face
    // image.
    label->AddComponent<RectTransform>()->Stretch(20, 28, 20, 14);
    UiKit::Words(label, "SUBMIT", 76);
    return root;
}
