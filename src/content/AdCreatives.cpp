/*
 * Builds the house ads and the ad testing popup in code and registers each builder under a
 * template name. One full-screen builder serves interstitial and rewarded ads: it attaches a
 * HouseAdScreen and fills in its widget fields, leaving their later behaviour to that component.
 * Full-screen ads draw their promotion from one shared counter, while the banner always shows the
 * same unit and words. Register must run before the templates can be asked for by name.
 */
#include "content/AdCreatives.h"

#include <string>

#include "content/ContentSprites.h"
#include "content/HudSprites.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "mobkit/AdTesting.h"
#include "mobkit/HouseAdNetwork.h"
#include "mobkit/HouseAdScreen.h"
#include "progress/GlobalConfig.h"

namespace {
// Width of the banner's unit picture. The picture starts at 8 and ends at 118, and the words begin
// at 110 + 16 = 126, which leaves a gap of 8.
constexpr float kBannerPicture = 110;

// The promotion turns through the game's kinds and levels, one per showing.
int promotion = 0;

struct Promo {
    CharacterType kind;
    int lv;
    const char* line;
};
// A call uses up a turn, so a builder calls this once and keeps the result. Counts 0 to 3 give the
// entries in order and count 4 gives the first again (4 % 4 = 0). The count is not saved, so a new
// run of the program starts from the first entry.
Promo NextPromo() {
    static const Promo kPromos[] = {
        {CharacterType::DINOSAUR, 10, "MERGE YOUR WAY TO LEVEL 10!"},
        {CharacterType::CHARACTER, 7, "WARRIORS THAT NEVER MISS"},
        {CharacterType::DINOSAUR, 5, "BIGGER BITES EVERY MERGE"},
        {CharacterType::CHARACTER, 10, "BUILD THE ARMY. WIN THE BOARD."},
    };
    // The 4 is the length of the table above and has to change with it.
    const Promo& p = kPromos[promotion % 4];
    ++promotion;
    return p;
}

// The unit's card picture: the game's own portrait once the catalogue is loaded, else the
// drawing.
std::shared_ptr<Sprite> PromoPicture(const Promo& p) {
    if (const GlobalConfig* g = GlobalConfig::instance) {
        const std::vector<Card>& cards = p.kind == CharacterType::DINOSAUR ? g->liDinoCard : g->liCharCard;
        // Levels start at 1 and the lists at 0, so level 10 reads index 9. A level of 0 would turn
        // into a huge unsigned index and fail the size test, ending at the drawing like a level
        // beyond the list or a card without a sprite.
        const auto i = static_cast<size_t>(p.lv - 1);
        if (i < cards.size() && cards[i].activeSprite) return cards[i].activeSprite;
    }
    return ContentSprites::Card(p.kind, p.lv, false);
}

Text* Words(Transform* parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
            float fontSize, Color color = UiKit::kWhite, Vec2 anchor = {0.5f, 0.5f}) {
    return UiKit::Words(UiKit::At(name, parent, pos, size, anchor), text, fontSize, color);
}

std::shared_ptr<Sprite> Flat(const char* name, Color c) {
    return Sprite::Rounded(name, c, 0.3f);
}
}  // namespace

GameObject* AdCreatives::BuildFullScreen(Transform* parent, bool rewarded) {
    GameObject* root = UiKit::Stretch("creative", parent);
    auto* screen = root->AddComponent<Mobkit::HouseAdScreen>();
    Transform* t = &root->transform;
    const Promo promo = NextPromo();

    UiKit::Paint(UiKit::Stretch("sky", t), Sprite::Solid("ad_sky", Palette::Ad::kSky));
    // Two discs make a stepped glow: the outer is an even mix of sky and glow, the inner is the
    // full glow colour. The inner one is centred because 0.12 + 0.76 + 0.12 = 1.
    UiKit::Paint(
        UiKit::At("glow", t, {0, 120}, {980, 980}),
        UiKit::Picture("ad_glow", {SpriteShape::Disc({0, 0, 1, 1}, Palette::Mix(Palette::Ad::kSky,
                                                                                Palette::Ad::kGlow, 0.5f)),
                                   SpriteShape::Disc({0.12f, 0.12f, 0.76f, 0.76f}, Palette::Ad::kGlow)}));
    UiKit::Paint(UiKit::At("unit", t, {0, 140}, {620, 760}), PromoPicture(promo));
    // Title and caption are anchored to the top edge and the call to action to the bottom, so they
    // keep their distance from the edges on a taller screen while the unit stays near the centre.
    Words(t, "title", {0, -230}, {900, 150}, "RUMBLOX!", 130, Palette::kCoin, {0.5f, 1});
    Words(t, "line", {0, -380}, {960, 90}, promo.line, 56, UiKit::kWhite, {0.5f, 1});
    Words(t, "cta", {0, 330}, {900, 80}, "Merge units. Send them to battle.", 46, UiKit::kWhite, {0.5f, 0});

    // The network's furniture: the "Ad" tag, the countdown, the close button.
    GameObject* tag = UiKit::At("adTag", t, {34, -34}, {110, 64}, {0, 1});
    // The pivot matches the anchored corner, so the offset {34, -34} is measured to the tag's own
    // top left corner and not to its centre. The close button does the same at the top right.
    tag->GetComponent<RectTransform>()->pivot = {0, 1};
    UiKit::Paint(tag, Flat("ad_tag", Palette::kCoin));
    UiKit::Words(UiKit::Stretch("text", &tag->transform), "Ad", 40, UiKit::kInk)->outlineWidth = 0;

    screen->textCountdown = Words(t, "countdown", {0, -50}, {420, 80}, "", 46, UiKit::kWhite, {0.5f, 1});
    // The handler keeps a plain pointer to the screen component. The button sits under the same
    // root as that component, so the two belong to one object tree.
    screen->btnClose = UiKit::CloseButton(t, {-34, -26}, 124, {1, 1}, [screen] { screen->OnClickClose(); });
    screen->btnClose->GetComponent<RectTransform>()->pivot = {1, 1};

    // progressFill, closeWarning and rewardEarned are assigned only in this block. An interstitial
    // leaves them at their defaults, so code that uses them has to allow for that.
    if (rewarded) {
        GameObject* back = UiKit::At("progress", t, {0, 200}, {900, 34}, {0.5f, 0});
        UiKit::Paint(back, Flat("ad_bar_back", Palette::Ad::kBarBack));
        GameObject* fill = UiKit::Stretch("fill", &back->transform, 5);
        screen->progressFill = UiKit::Paint(fill, Flat("ad_bar", Palette::kAlly));
        screen->progressFill->fillMethod = Image::FillMethod::Horizontal;
        screen->progressFill->fillAmount = 0;
        screen->closeWarning = Words(t, "warning", {0, 250}, {900, 60}, "Close now and the reward is lost",
                                     40, Palette::Mix(UiKit::kWhite, Palette::Ad::kSky, 0.25f), {0.5f, 0})
                                   ->gameObject;
        screen->rewardEarned =
            Words(t, "earned", {0, 250}, {900, 80}, "REWARD EARNED!", 64, Palette::kAlly, {0.5f, 0})
                ->gameObject;
        // The earned note takes the same place as the warning, 250 above the bottom edge, so it
        // starts hidden; with both active the texts would overlap.
        screen->rewardEarned->SetActive(false);
    }
    return root;
}

GameObject* AdCreatives::BuildBanner(Transform* parent) {
    GameObject* root = UiKit::Stretch("creative", parent);
    Transform* t = &root->transform;
    UiKit::Paint(UiKit::Stretch("plate", t), Flat("banner_plate", Palette::Ad::kSky));
    // A unit picture at the left, as tall as the strip; the words take the rest.
    GameObject* unit = GameObject::Create("unit", t);
    auto* rt = unit->AddComponent<RectTransform>();
    rt->SetAnchors({0, 0}, {0, 1});
    rt->pivot = {0, 0.5f};
    // The anchors span the strip's full height, so the second number is a difference from it: a
    // strip 100 high gives a box 92 high, with 4 free above and below. The anchors share one x, so
    // the first number is the plain width.
    rt->sizeDelta = {kBannerPicture, -8};
    rt->anchoredPosition = {8, 0};
    // The box changes shape with the strip's height, so the picture has to keep its own
    // proportions. The drawing is asked for directly here, without the catalogue lookup of
    // PromoPicture.
    UiKit::Paint(unit, ContentSprites::Card(CharacterType::DINOSAUR, 6, false))->preserveAspect = true;
    GameObject* words = UiKit::Stretch("words", t);
    words->GetComponent<RectTransform>()->Stretch(kBannerPicture + 16, 2, 8, 2);
    Text* text = UiKit::Words(words, "RUMBLOX!  Merge dinos, win battles", 40, Palette::kCoin);
    text->alignment = Text::Align::MiddleCenter;
    return root;
}

GameObject* AdCreatives::BuildAdTesting(Transform* parent) {
    GameObject* root = UiKit::Stretch("AdTesting", parent);
    auto* screen = root->AddComponent<Mobkit::AdTesting>();
    Transform* panel =
        UiKit::Popup(&root->transform, "AD TESTING", {860, 1040}, [screen] { screen->Close(); });
    // The label also names the object, as in "btnSHOW BANNER", so new wording renames the button
    // too.
    const struct {
        const char* label;
        void (Mobkit::AdTesting::*click)();
    } buttons[] = {
        {"SHOW BANNER", &Mobkit::AdTesting::OnClickShowBanner},
        {"HIDE BANNER", &Mobkit::AdTesting::OnClickHideBanner},
        {"INTERSTITIAL", &Mobkit::AdTesting::OnClickShowInterstitial},
        {"REWARDED", &Mobkit::AdTesting::OnClickShowRewarded},
    };
    constexpr Vec2 kSize{600, 130};
    // The rows land at 250, 90, -70 and -230; a step of 160 with buttons 130 high leaves gaps of
    // 30. After the loop y is -390, which puts the status text at -400, so an added row moves it
    // down as well.
    float y = 250;
    for (const auto& b : buttons) {
        GameObject* go = UiKit::At(std::string("btn") + b.label, panel, {0, y}, kSize);
        Image* face = UiKit::Paint(go, HudSprites::ButtonFace(Palette::Ad::kGlow, kSize));
        // The member pointer is copied into the handler because b refers to a local table that is
        // gone once this function returns.
        UiKit::Press(go, face, [screen, click = b.click] { (screen->*click)(); });
        UiKit::Words(UiKit::Stretch("text", &go->transform, 16), b.label, 52);
        y -= 160;
    }
    screen->textStatus = Words(panel, "textStatus", {0, y - 10}, {700, 90}, "", 50, Palette::kCoin);
    return root;
}

void AdCreatives::Register() {
    using Mobkit::HouseAdNetwork;
    // Both full-screen templates share one builder and differ only in the rewarded flag fixed by
    // their lambdas.
    Resources::RegisterTemplate(HouseAdNetwork::kInterstitialTemplate,
                                [](Transform* parent) { return BuildFullScreen(parent, false); });
    Resources::RegisterTemplate(HouseAdNetwork::kRewardedTemplate,
                                [](Transform* parent) { return BuildFullScreen(parent, true); });
    Resources::RegisterTemplate(HouseAdNetwork::kBannerTemplate,
                                [](Transform* parent) { return BuildBanner(parent); });
    Resources::RegisterTemplate(kAdTestingTemplate, [](Transform* parent) { return BuildAdTesting(parent); });
}
