/*
 * Builds the game scene's HUD as a tree of objects under one canvas and hands the UIController the
 * pieces it works with later. Build adds the controller before the first button, because the click
 * lambdas call it and the builder functions fill its fields through a raw pointer. Node and Fill
 * place rectangles, Picture and Label put content on them, and PressButton, IconButton and
 * BuyButton combine these. Siblings made earlier are drawn behind later ones, so the order of
 * creation is also the order of layers.
 */
#include "content/HudBuilder.h"

#include <functional>
#include <memory>
#include <string>

#include "content/BannerInset.h"
#include "content/ButtonPulse.h"
#include "content/ContentSprites.h"
#include "content/HudSprites.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/ProgressItem.h"
#include "screens/SafeArea.h"
#include "screens/UIController.h"

namespace {

// Layout, in canvas units of the 1080-wide reference.
constexpr float kEdge = 26;
// Shared by the purchase buttons and the fight button, so that their lower edges stand on one
// line.
constexpr float kBottom = 46;
// On a row 1080 wide each side takes 26 + 292 = 318, which leaves 444 in the middle. The fight
// button's 428 fits there with 8 to spare on either side, so neither size can grow much without an
// overlap.
constexpr Vec2 kBuySize{292, 232};
constexpr Vec2 kFightSize{428, 200};
constexpr Vec2 kIconButton{124, 124};
constexpr float kMarkerSize = 74, kMarkerStep = 92;

// Fractions of the parent, with y growing upwards: offsets from a top anchor are negative to go
// down, and offsets from a right anchor are negative to go left.
const Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1};
const Vec2 kBottomLeft{0, 0}, kBottomMid{0.5f, 0}, kBottomRight{1, 0};
const Vec2 kLeftMid{0, 0.5f}, kMiddle{0.5f, 0.5f};

// A rectangle anchored at one point of its parent, by the same point of its own.
GameObject* Node(const std::string& name, Transform* parent, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = UiKit::At(name, parent, pos, size, anchor);
    // With the pivot on the anchor point, pos is the distance between matching corners: kTopRight
    // with {-26, -30} puts the top right corner 26 left of and 30 below the parent's.
    go->GetComponent<RectTransform>()->pivot = anchor;
    return go;
}

// The rectangle follows its parent's size, less the insets given in the order left, bottom, right,
// top. With no insets it covers the parent.
GameObject* Fill(const std::string& name, Transform* parent, float l = 0, float b = 0, float r = 0,
                 float t = 0) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<RectTransform>()->Stretch(l, b, r, t);
    return go;
}

// Pictures inside a button never catch the pointer themselves: the face does.
Image* Picture(GameObject* go, std::shared_ptr<Sprite> sprite) {
    return UiKit::Paint(go, std::move(sprite));
}

Text* Label(Transform* parent, const std::string& name, const std::string& text, float size, float l = 0,
            float b = 0, float r = 0, float t = 0) {
    return UiKit::Words(Fill(name, parent, l, b, r, t), text, size);
}

GameObject* PressButton(const std::string& name, Transform* parent, Color face, Vec2 anchor, Vec2 pos,
                        Vec2 size, std::function<void()> onClick) {
    GameObject* go = Node(name, parent, anchor, pos, size);
    // The face is drawn for exactly this size, so a button resized later would stretch its outline
    // and bevel.
    UiKit::Press(go, UiKit::Paint(go, HudSprites::ButtonFace(face, size), UiKit::kWhite, true),
                 std::move(onClick));
    return go;
}

// The face's own area, above the bevel band.
Transform* FaceArea(GameObject* button) {
    // The bottom inset of 26 clears the outline (6) and bevel (16) of HudSprites::ButtonFace. Each
    // call adds another child, so call it once per button and keep the result, as BuyButton does.
    return &Fill("face", &button->transform, 14, 26, 14, 12)->transform;
}

GameObject* IconButton(const std::string& name, Transform* parent, Color face, Vec2 anchor, Vec2 pos,
                       std::shared_ptr<Sprite> icon, std::function<void()> onClick) {
    GameObject* go = PressButton(name, parent, face, anchor, pos, kIconButton, std::move(onClick));
    // A 124 x 124 button has a face area of 96 x 86, and these insets leave 84 x 78. That is not
    // square, so the aspect has to be preserved.
    Picture(Fill("icon", FaceArea(go), 6, 4, 6, 4), std::move(icon))->preserveAspect = true;
    return go;
}

// One purchase button: the unit on top, and under it the price with a coin, or the "AD" badge.
GameObject* BuyButton(const std::string& name, Transform* parent, CharacterType kind, bool forAd,
                      std::function<void()> onClick, Text** priceLabel) {
    const bool dino = kind == CharacterType::DINOSAUR;
    // The kind alone picks the corner, so the coin and the ad button of one kind lie exactly on
    // top of each other, and just one of them may be active at a time.
    GameObject* go = PressButton(name, parent, dino ? Palette::kDinoFace : Palette::kBlueFace,
                                 dino ? kBottomLeft : kBottomRight, {dino ? kEdge : -kEdge, kBottom},
                                 kBuySize, std::move(onClick));
    Transform* face = FaceArea(go);
    Picture(Node("unit", face, kTop, {0, -2}, {124, 124}), ContentSprites::Card(kind, 1, false));

    GameObject* pill = Node("pricePill", face, kBottomMid, {0, 4}, {244, 68});
    Picture(pill, HudSprites::Panel(Palette::Hud::kCoinPill));
    if (forAd) {
        GameObject* badge = Node("adBadge", &pill->transform, kLeftMid, {6, 0}, {104, 56});
        Picture(badge, HudSprites::PlayBadge());
        // The text starts at 38, just past the play triangle, which ends at 0.34 of the badge's
        // 104, about 35.
        Label(&badge->transform, "text", "AD", 34, 38, 4, 6, 4);
        Label(&pill->transform, "free", "FREE", 40, 112, 2, 8, 2);
    } else {
        Picture(Node("coin", &pill->transform, kLeftMid, {6, 0}, {54, 54}), HudSprites::Coin());
        // The coin ends at 6 + 54 = 60, so the price starts at 64.
        Text* price = Label(&pill->transform, "price", "160", 46, 64, 2, 10, 2);
        // Filled for coin buttons alone; an ad button leaves the caller's pointer untouched, and
        // null means that nobody needs the label.
        if (priceLabel) *priceLabel = price;
    }
    return go;
}

Text* BuildCoinTotal(Transform* root) {
    GameObject* pill = Node("CoinTotal", root, kTopLeft, {kEdge + 34, -40}, {272, 92});
    Picture(pill, HudSprites::Panel(Palette::Hud::kLevelPill));
    // The coin sits on the pill's left end, half over it.
    Picture(UiKit::At("coin_icon", &pill->transform, {4, 0}, {100, 100}, kLeftMid), HudSprites::Coin());
    // The coin is 100 wide and centred 4 inside the pill's end, so it reaches to 54; the number
    // starts at 64.
    return Label(&pill->transform, "textCoin", "0", 58, 64, 4, 16, 4);
}

void BuildProgressRow(Transform* root, UIController* ui) {
    // Ten markers give 92 * 9 + 74 + 40 = 942, which leaves 20 free beyond the first and the last
    // marker.
    const float width = kMarkerStep * (HudBuilder::kMarkers - 1) + kMarkerSize + 40;
    GameObject* row = Node("ProgressRow", root, kTop, {0, -176}, {width, kMarkerSize + 34});
    Picture(row, HudSprites::Panel(Palette::Hud::kProgressRow));
    GameObject* track = Node("track", &row->transform, kMiddle, {0, 0}, {width - 90, 16});
    Picture(track, HudSprites::Panel(Palette::Hud::kProgressTrack));
    for (int i = 0; i < HudBuilder::kMarkers; ++i) {
        // Centres the markers on the row: with ten of them x runs from -4.5 * 92 = -414 to 414.
        const float x = (static_cast<float>(i) - (HudBuilder::kMarkers - 1) * 0.5f) * kMarkerStep;
        GameObject* marker = Node("ProgressItem" + std::to_string(i), &row->transform, kMiddle, {x, 0},
                                  {kMarkerSize, kMarkerSize});
        auto* item = marker->AddComponent<ProgressItem>();
        // Drawn first, so behind the marker: a bright ring round the level being played.
        item->current =
            Node("current", &marker->transform, kMiddle, {0, 0}, {kMarkerSize + 30, kMarkerSize + 30});
        Picture(item->current, HudSprites::Panel(Palette::Hud::kProgressCurrent));
        item->current->SetActive(false);
        // The base always lies under the reached picture, whose discs leave the base's dark rim in
        // view.
        Picture(Fill("base", &marker->transform), HudSprites::MarkerBase());
        item->image = Picture(Fill("reached", &marker->transform), HudSprites::MarkerReached());
        item->battleIcon = Fill("battleIcon", &marker->transform, 12, 12, 12, 12);
        Picture(item->battleIcon, HudSprites::BattleIcon());
        item->bossIcon = Fill("bossIcon", &marker->transform, 2, 2, 2, 2);
        Picture(item->bossIcon, HudSprites::BossIcon());
        // Pushed from left to right, so an index in the list is the marker's place in the row.
        ui->liProgressItem.push_back(item);
    }
}

void BuildShop(Transform* prepare, UIController* ui) {
    // The address of the controller's own field goes in, so BuyButton stores the price label there
    // directly.
    ui->btnSpawnDinoCoin = BuyButton(
        HudBuilder::kDinoCoin, prepare, CharacterType::DINOSAUR, false, [ui] { ui->OnClickSpawnDinoCoin(); },
        &ui->textDinoPrice);
    ui->btnSpawnDinoAds = BuyButton(
        HudBuilder::kDinoAds, prepare, CharacterType::DINOSAUR, true, [ui] { ui->OnClickSpawnDinoAds(); },
        nullptr);
    ui->btnSpawnCharCoin = BuyButton(
        HudBuilder::kCharCoin, prepare, CharacterType::CHARACTER, false,
        [ui] { ui->OnClickSpawnCharacterCoin(); }, &ui->textCharPrice);
    ui->btnSpawnCharAds = BuyButton(
        HudBuilder::kCharAds, prepare, CharacterType::CHARACTER, true,
        [ui] { ui->OnClickSpawnCharacterAds(); }, nullptr);
    // Each kind shows one of its two buttons; until the prices are known, the coin ones.
    ui->btnSpawnDinoAds->SetActive(false);
    ui->btnSpawnCharAds->SetActive(false);
}
}  // namespace

UIController* HudBuilder::Build() {
    GameObject* canvasObj = GameObject::Create("HudCanvas");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->expand = true;
    canvas->scaleToSafeArea = true;
    canvas->sortingOrder = 10;
    // Everything of the HUD, the screens and popups it opens included, lives in the panel
    // fitted to the safe area.
    GameObject* panel = GameObject::Create("SafeArea", &canvasObj->transform);
    panel->AddComponent<RectTransform>()->Stretch();
    panel->AddComponent<SafeArea>();
    auto* ui = panel->AddComponent<UIController>();
    Transform* root = &panel->transform;

    // Caption, coin total, progress row and settings hang on the root, outside uiPrepare, so they
    // do not depend on whether that group is shown.
    ui->lv =
        Label(&Node("LevelCaption", root, kTop, {0, -34}, {400, 110})->transform, "textLevel", "LEVEL 1", 82);
    ui->textCoin = BuildCoinTotal(root);
    BuildProgressRow(root, ui);

    GameObject* settings = IconButton(kSettings, root, Palette::Hud::kIconFace, kTopRight, {-kEdge, -30},
                                      HudSprites::Gear(), [ui] { ui->ShowSettingUI(); });
    ui->settingIcon = &settings->transform;

    // Parent of what belongs to the preparation alone, so that switching this one object switches
    // the cards, banner, shop and fight button together.
    ui->uiPrepare = Fill("uiPrepare", root);
    ui->uiPrepare->AddComponent<BannerInset>();
    Transform* prepare = &ui->uiPrepare->transform;
    GameObject* cards = IconButton(kCards, prepare, Palette::Hud::kCardsFace, kTopLeft, {kEdge, -318},
                                   HudSprites::Cards(), [ui] { ui->ShowUICard(); });
    ui->cardIcon = &cards->transform;
    ui->btnCardAnim = ButtonPulse::AddTo(cards);
    // The card button ends at -318 - 124 = -442, and the caption starts 4 below it. Being 16 wider
    // and starting 8 further left, it shares the button's centre.
    Label(&Node("cardsCaption", prepare, kTopLeft, {kEdge - 8, -446}, {140, 40})->transform, "text", "CARDS",
          30);

    // Said before the fight: this level is a boss fight.
    ui->bossBanner = Node("bossBanner", prepare, kTop, {0, -300}, {560, 84});
    Picture(ui->bossBanner, HudSprites::Panel(Palette::Hud::kBossBanner));
    Label(&ui->bossBanner->transform, "text", "BOSS FIGHT!", 58, 0, 4, 0, 4);
    // Built hidden, and handed to the controller as a field so that it can be shown later.
    ui->bossBanner->SetActive(false);

    BuildShop(prepare, ui);
    ui->btnFight = PressButton(kFight, prepare, Palette::kOrangeFace, kBottomMid, {0, kBottom}, kFightSize,
                               [ui] { ui->OnClickFight(); });
    Label(FaceArea(ui->btnFight), "label", "FIGHT", 96);
    return ui;
}
