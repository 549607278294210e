/*
 * Assembles the result screen for both outcomes at once and returns its UIResult component with
 * the references filled in. The helpers each build one block at a fixed position around the canvas
 * centre, and Build stores what they return in the screen's fields. Dial also writes the bonus
 * list to the screen itself, and the two buttons call back into it. Order matters twice: objects
 * made earlier are drawn further back, and the coin burst needs the earned-coins pill to exist.
 * Choosing a title, setting amounts and moving the arrow are left to the screen.
 */
#include "content/ResultScreenBuilder.h"

#include <cmath>
#include <string>

#include "content/BonusDial.h"
#include "content/HudSprites.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/UIResult.h"

namespace {
constexpr float kDialSize = 660;
constexpr Vec2 kClaimSize{600, 180};

// Lit and dim stars share one geometry and differ in colour. The small disc is the shine; on a dim
// star it takes the face colour and so disappears into it.
std::shared_ptr<Sprite> TitleStar(bool lit) {
    const Color face = lit ? Palette::kGold : Palette::kSlate,
                edge = lit ? Palette::kGoldEdge : Palette::Result::kUnlitEdge;
    return UiKit::Picture(lit ? "star_lit" : "star_dim",
                          {SpriteShape::StarIn({0, 0, 1, 1}, UiKit::kInk, 5, 0.5f),
                           SpriteShape::StarIn({0.08f, 0.07f, 0.84f, 0.84f}, edge, 5, 0.48f),
                           SpriteShape::StarIn({0.1f, 0.12f, 0.8f, 0.8f}, face, 5, 0.46f),
                           SpriteShape::Disc({0.36f, 0.56f, 0.1f, 0.08f}, lit ? Palette::kGoldShine : face)});
}

// The ribbon with its three stars; the lit ones after a win.
GameObject* Title(const std::string& name, Transform* root, const std::string& caption, Color face,
                  bool won) {
    GameObject* title = UiKit::At(name, root, {0, 690}, {900, 380});
    // The rays are made before the stars and ribbon so that they lie behind them. At 980 units
    // they reach well beyond the title's own 900 by 380 box.
    if (won) {
        UiKit::Paint(
            UiKit::At("rays", &title->transform, {0, 40}, {980, 980}),
            UiKit::Picture(
                "rays", {SpriteShape::StarIn({0, 0, 1, 1}, Palette::kGold.WithAlpha(0.16f), 14, 0.42f),
                         SpriteShape::StarIn({0.15f, 0.15f, 0.7f, 0.7f}, Palette::kGoldPale.WithAlpha(0.12f),
                                             14, 0.4f)}));
    }
    // The middle star is larger and higher. The side stars' boxes end at 110 - 75 = 35, exactly
    // the top of the ribbon's box at -70 + 105 = 35, so moving the ribbon means moving the stars
    // too.
    const float starX[] = {-210, 0, 210}, starY[] = {110, 150, 110}, starSize[] = {150, 190, 150};
    for (int i = 0; i < 3; ++i)
        UiKit::Paint(UiKit::At("star" + std::to_string(i), &title->transform, {starX[i], starY[i]},
                               {starSize[i], starSize[i]}),
                     TitleStar(won));
    GameObject* ribbon = UiKit::At("ribbon", &title->transform, {0, -70}, {880, 210});
    UiKit::Paint(ribbon, UiKit::Ribbon(face));
    UiKit::Words(UiKit::At("text", &ribbon->transform, {0, 22}, {640, 140}), caption, 112);
    return title;
}

// A dark pill with a coin on its left and an amount.
Text* CoinPill(const std::string& name, Transform* root, float y, Vec2 size, float textSize) {
    GameObject* pill = UiKit::At(name, root, {0, y}, size);
    UiKit::Paint(pill, HudSprites::Panel(Palette::Result::kCoinsPill));
    const float coin = size.y * 0.8f;
    UiKit::Paint(UiKit::At("coin", &pill->transform, {size.y * 0.55f, 0}, {coin, coin}, {0, 0.5f}),
                 HudSprites::Coin());
    GameObject* label = GameObject::Create("amount", &pill->transform);
    // The coin's right edge lies at 0.55 + 0.4 = 0.95 of the height and the text starts at 0.6 +
    // 0.4 = 1.0 of it. For the 116-high pill that is 110.2 and 116, so the number never runs under
    // the coin.
    label->AddComponent<RectTransform>()->Stretch(size.y * 0.6f + coin * 0.5f, 4, 24, 4);
    return UiKit::Words(label, "0", textSize);
}

Transform* Dial(Transform* root, UIResult* screen) {
    GameObject* dial = UiKit::At("dial", root, {0, 30}, {kDialSize, kDialSize});
    UiKit::Paint(
        UiKit::At("shadow", &dial->transform, {0, -14}, {kDialSize, kDialSize}),
        UiKit::Picture("dial_shadow", {SpriteShape::Disc({0, 0, 1, 1}, Palette::Result::kDialShadow)}));
    UiKit::Paint(UiKit::Stretch("wheel", &dial->transform), BonusDial::Wheel());
    for (int i = 0; i < BonusDial::kSegments; ++i) {
        // Angles count clockwise from the top, hence sine for x and cosine for y. Label 0 sits at
        // (0, 188.1), since 660 * 0.285 = 188.1, and the labels stay upright because just their
        // positions are rotated.
        const float a = BonusDial::kStep * static_cast<float>(i) * kDeg2Rad, r = kDialSize * 0.285f;
        GameObject* label = UiKit::At("x" + std::to_string(i), &dial->transform,
                                      {r * std::sin(a), r * std::cos(a)}, {130, 90});
        UiKit::Words(label, "x" + std::to_string(BonusDial::Multiplier(i)), 64);
    }
    // The hook is centred on the dial and the arrow fills it, so turning the hook swings the arrow
    // round the dial's centre. Wheel and labels are its siblings and stay still.
    GameObject* hook = UiKit::At("arrowHook", &dial->transform, {0, 0}, {kDialSize, kDialSize});
    UiKit::Paint(UiKit::Stretch("arrow", &hook->transform), BonusDial::Arrow());
    // The list comes from the same BonusDial that supplies the wheel picture and the labels, which
    // keeps the wedges seen and the bonuses used by the screen in step.
    screen->liXBonus = BonusDial::Segments();
    return &hook->transform;
}

ParticleSystem* CoinBurst(Transform* at) {
    // Canvas units: the burst is drawn with the UI.
    auto* ps = UiKit::At("efxCollectCoin", at, {0, 0}, {10, 10})->AddComponent<ParticleSystem>();
    // These settings just prepare the burst; nothing here starts it. Sizes of 34 to 54 compare
    // with the pill's own coin of about 93 units.
    ps->burstCount = 46;
    ps->startSpeedMin = 700;
    ps->startSpeedMax = 1500;
    ps->lifetimeMin = 0.7f;
    ps->lifetimeMax = 1.2f;
    ps->sizeMin = 34;
    ps->sizeMax = 54;
    ps->gravity = 2600;
    ps->spread = 0.85f;
    ps->emitBox = {260, 40, 0};
    ps->palette = {Palette::kCoin, Palette::kGold, Palette::kGoldPale, Palette::kCoinDark};
    return ps;
}

GameObject* ClaimButton(Transform* root, UIResult* screen) {
    GameObject* claim = UiKit::At(ResultScreenBuilder::kClaim, root, {0, -575}, kClaimSize);
    Image* face = UiKit::Paint(claim, HudSprites::ButtonFace(Palette::kGreenFace, kClaimSize));
    UiKit::Press(claim, face, [screen] { screen->OnClickClaim(); });
    GameObject* badge = UiKit::At("adBadge", &claim->transform, {40, 8}, {150, 92}, {0, 0.5f});
    // With the pivot on the left edge, the badge spans 40 to 190 from the button's left end. The
    // caption below starts at 200, so widening the badge means raising that margin as well.
    badge->GetComponent<RectTransform>()->pivot = {0, 0.5f};
    UiKit::Paint(badge, HudSprites::PlayBadge());
    GameObject* ad = GameObject::Create("text", &badge->transform);
    // The wide left margin of 56 moves the letters to the right part of the badge.
    ad->AddComponent<RectTransform>()->Stretch(56, 6, 8, 6);
    UiKit::Words(ad, "AD", 46);
    GameObject* label = GameObject::Create("text", &claim->transform);
    label->AddComponent<RectTransform>()->Stretch(200, 30, 40, 14);
    UiKit::Words(label, "CLAIM", 92);
    return claim;
}

Transform* NoThanksButton(Transform* root, UIResult* screen) {
    GameObject* button = UiKit::At(ResultScreenBuilder::kNoThanks, root, {0, -775}, {460, 96});
    Image* hit = UiKit::Paint(button, HudSprites::Panel(Palette::Result::kNoThanks));
    UiKit::Press(button, hit, [screen] { screen->OnClickNoThank(); });
    GameObject* label = GameObject::Create("text", &button->transform);
    label->AddComponent<RectTransform>()->Stretch(10, 6, 10, 6);
    UiKit::Words(label, "No, thanks", 52, Palette::kTextSoft);
    return &button->transform;
}
}  // namespace

UIResult* ResultScreenBuilder::Build(Transform* canvas) {
    // The root is created inactive, so the half-built screen isn't shown while its parts are
    // added.
    GameObject* root = GameObject::Create(kRoot, canvas, false);
    root->AddComponent<RectTransform>()->Stretch();
    auto* screen = root->AddComponent<UIResult>();
    // Presses on the dimmed board behind the screen go nowhere.
    UiKit::Paint(UiKit::Stretch("backdrop", &root->transform), Sprite::Solid("backdrop", UiKit::kWhite),
                 Palette::kBackdrop, true);

    // Both titles stand on the same spot and are left active within the hidden root. The screen
    // holds both references so that it can show the one that fits the outcome.
    screen->victoryTitle =
        Title("victoryTitle", &root->transform, "VICTORY!", Palette::Result::kVictory, true);
    screen->defeatTitle = Title("defeatTitle", &root->transform, "DEFEAT", Palette::Result::kDefeat, false);

    GameObject* line = UiKit::At("textLvComplete", &root->transform, {0, 515}, {900, 80});
    screen->textLvComplete = UiKit::Words(line, "Level Completed Bonus x10", 50, Palette::kGoldPale);
    screen->textCoinEarn = CoinPill("coinEarn", &root->transform, 420, {480, 116}, 72);
    // The burst hangs on the pill, the parent of the amount text, so the coins fly from where the
    // total is shown. That is why textCoinEarn has to be set first.
    screen->efxCollectCoin = CoinBurst(screen->textCoinEarn->transform()->parent());

    // The dial covers -300 to 360 vertically and the pill above it ends at 420 - 58 = 362, so a
    // larger dial would run into it.
    screen->arrowHook = Dial(&root->transform, screen);
    screen->textCoinClaim = CoinPill("coinClaim", &root->transform, -385, {420, 108}, 66);

    screen->btnClaim = ClaimButton(&root->transform, screen);
    screen->btnNoThank = NoThanksButton(&root->transform, screen);
    // Two fields refer to the same button, one to its transform and one to its object. Replace
    // them together.
    screen->btnNoThanks = screen->btnNoThank->gameObject;
    // The button starts hidden inside the screen, so activating the root alone doesn't reveal it.
    screen->btnNoThanks->SetActive(false);
    return screen;
}
