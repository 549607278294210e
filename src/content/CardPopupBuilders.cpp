/*
 * Builds the card collection popup, its grid cell and the new-card popup entirely in code.
 * Register ties the two popup builders to their template paths. Each builder creates a root, adds
 * the screen component to it, and then stores the widgets that component needs in its fields as
 * they are made. The collection's lists start without cells; the component receives BuildCardItem
 * as the function to make them with.
 */
#include "content/CardPopupBuilders.h"

#include <string>

#include "content/HudSprites.h"
#include "content/Palette.h"
#include "content/UiKit.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "progress/GameDefine.h"
#include "screens/CardItem.h"
#include "screens/CardUI.h"
#include "screens/NewCardUI.h"

namespace {

constexpr Vec2 kPanel{1000, 1580};
constexpr Vec2 kTab{440, 124};
constexpr Vec2 kCellSize{290, 410};
constexpr Vec2 kPicture{250, 250};

GameObject* Root(const std::string& name, Transform* parent) {
    GameObject* root = GameObject::Create(name, parent);
    root->AddComponent<RectTransform>()->Stretch();
    // At zero scale the popup is built but not visible; it shows once something raises the scale.
    root->transform.SetLocalScale(Vec3::Zero());
    return root;
}

// A pill with a label on its left and the number filling the rest: "HP 120".
Text* StatPill(Transform* parent, const char* label, Color face, Vec2 pos, Vec2 size, float textSize) {
    GameObject* pill = UiKit::At(std::string("pill") + label, parent, pos, size);
    UiKit::Paint(pill, UiKit::Picture(std::string("pill_") + label,
                                      {SpriteShape::Round({0, 0, 1, 1}, UiKit::kInk, 0.5f),
                                       SpriteShape::Round({0.02f, 0.08f, 0.96f, 0.84f}, face, 0.5f)}));
    // All measures are shares of the pill's size, so one layout serves both the small cells and
    // the large card. The left pivot makes the offset count from the label's left edge: on a 254
    // wide pill the label starts 12.7 in.
    UiKit::Words(UiKit::At("label", &pill->transform, {size.x * 0.05f, 0}, {size.x * 0.34f, size.y * 0.8f},
                           {0, 0.5f}),
                 label, textSize * 0.7f)
        ->gameObject->GetComponent<RectTransform>()
        ->pivot = {0, 0.5f};
    GameObject* number =
        UiKit::At("value", &pill->transform, {-size.x * 0.06f, 0}, {size.x * 0.56f, size.y * 0.84f}, {1, 0.5f});
    // The right pivot fixes the number's right edge, so longer values grow to the left, towards
    // the label.
    number->GetComponent<RectTransform>()->pivot = {1, 0.5f};
    Text* t = UiKit::Words(number, "0", textSize);
    t->alignment = Text::Align::MiddleRight;
    return t;
}

// A tab button: an idle face, the highlight shown while its tab is selected, and the label.
GameObject* Tab(const std::string& name, Transform* panel, Vec2 pos, Color face, const std::string& label,
                GameObject** tag, std::function<void()> onClick) {
    GameObject* tab = UiKit::At(name, panel, pos, kTab, {0.5f, 1});
    Image* idle = UiKit::Paint(tab, HudSprites::ButtonFace(Palette::kTabIdle, kTab));
    // The idle face is the button's graphic and remains underneath; selection is shown by the tag
    // laid over it.
    UiKit::Press(tab, idle, std::move(onClick));
    *tag = UiKit::Stretch("tag", &tab->transform);
    UiKit::Paint(*tag, HudSprites::ButtonFace(face, kTab));
    // Created after the tag, so the label is drawn on top of the highlight and stays readable when
    // the tab is selected.
    GameObject* text = GameObject::Create("text", &tab->transform);
    // The bottom inset is larger than the top one, 26 against 10, which lifts the text 8 units
    // above the button's middle, onto its face.
    text->AddComponent<RectTransform>()->Stretch(16, 26, 16, 10);
    UiKit::Words(text, label, 56);
    return tab;
}

// One page: a scroll view over the panel's lower part with a three-column grid of cells.
GameObject* Page(const std::string& name, const std::string& listName, Transform* panel, Transform** container,
                 ScrollRect** scrollOut) {
    GameObject* page = UiKit::Stretch(name, panel);
    GameObject* view = UiKit::At(listName, &page->transform, {0, -135}, {kPanel.x - 70, 1230});
    // Transparent, so a drag that starts between two cells still takes the list.
    UiKit::Paint(view, Sprite::Solid("list_hit", UiKit::kWhite), Palette::kClear, true);
    GameObject* content = GameObject::Create("content", &view->transform);
    auto* rt = content->AddComponent<RectTransform>();
    // Anchored along the view's top edge with a top pivot, the content keeps its top in place and
    // extends downwards as rows are added.
    rt->SetAnchors({0, 1}, {1, 1});
    rt->pivot = {0.5f, 1};
    // A zero width delta with anchors at both sides makes the content exactly as wide as the view.
    rt->sizeDelta = {0, 0};
    auto* grid = content->AddComponent<GridLayoutGroup>();
    grid->cellSize = kCellSize;
    grid->spacing = {24, 26};
    // Three cells and two gaps take 3 * 290 + 2 * 24 = 918 units, which fits the 930 wide view;
    // wider cells or gaps need this sum checked again.
    grid->columns = 3;
    grid->paddingTop = 12;
    grid->paddingBottom = 24;
    // Ten cards make four rows: 4 * 410 + 3 * 26 + 12 + 24 = 1754 units, more than the view's
    // 1230, so the list has to scroll.
    auto* scroll = view->AddComponent<ScrollRect>();
    scroll->content = rt;
    scroll->vertical = true;
    *container = &content->transform;
    // The scroll view is optional for the caller; the warriors' page passes null.
    if (scrollOut) *scrollOut = scroll;
    return page;
}
}  // namespace

void CardPopupBuilders::Register() {
    // Only the functions are handed over here; no popup object is created by registering.
    Resources::RegisterTemplate(GameDefine::templatePath + GameDefine::cardUI, BuildCardUI);
    Resources::RegisterTemplate(GameDefine::templatePath + GameDefine::newCardUI, BuildNewCardUI);
}

CardItem* CardPopupBuilders::BuildCardItem(Transform* parent) {
    GameObject* cell = GameObject::Create(kCell, parent, false);
    cell->AddComponent<RectTransform>()->sizeDelta = kCellSize;
    auto* item = cell->AddComponent<CardItem>();
    // The cell's face takes presses, so a drag that starts on a card scrolls the list.
    UiKit::Paint(cell,
                 UiKit::Picture("card_cell", {SpriteShape::Round({0, 0, 1, 1}, UiKit::kInk, 0.1f),
                                              SpriteShape::Round({0.025f, 0.02f, 0.95f, 0.96f},
                                                                 Palette::Cards::kCell, 0.09f)}),
                 UiKit::kWhite, true);
    item->itemName = UiKit::Words(UiKit::At("itemName", &cell->transform, {0, -38}, {kCellSize.x - 24, 56}, {0.5f, 1}),
                                  "", 38);

    // The active and locked groups both fill the cell and hold their picture at the same spot, so
    // switching between them doesn't shift the layout.
    item->activeState = UiKit::Stretch("activeState", &cell->transform);
    // The picture has no sprite yet. With preserveAspect, one that isn't square keeps its
    // proportions inside the 250 unit box.
    item->iconActive = UiKit::Paint(
        UiKit::At("iconActive", &item->activeState->transform, {0, -200}, kPicture, {0.5f, 1}), nullptr);
    item->iconActive->preserveAspect = true;
    const Vec2 pill{kCellSize.x - 36, 50};
    // Offsets are measured from the cell's centre: with a height of 410, the pills land at -117
    // and -173. Each is 50 high, which leaves 6 units between them and 7 below the lower one.
    item->textHp = StatPill(&item->activeState->transform, "HP", Palette::Cards::kHpFace,
                            {0, -(kCellSize.y * 0.5f - 88)}, pill, 36);
    item->textAtk = StatPill(&item->activeState->transform, "ATK", Palette::Cards::kAtkFace,
                             {0, -(kCellSize.y * 0.5f - 32)}, pill, 36);

    item->lockState = UiKit::Stretch("lockState", &cell->transform);
    // Inset by 8 on each side, so the cell's dark outline stays visible around the locked face.
    UiKit::Paint(UiKit::Stretch("dim", &item->lockState->transform, 8),
                 UiKit::Picture("card_cell_locked",
                                {SpriteShape::Round({0, 0, 1, 1}, Palette::Cards::kCellLocked, 0.08f)}));
    item->iconLock = UiKit::Paint(
        UiKit::At("iconLock", &item->lockState->transform, {0, -200}, kPicture, {0.5f, 1}), nullptr);
    item->iconLock->preserveAspect = true;
    UiKit::Words(UiKit::At("locked", &item->lockState->transform, {0, -(kCellSize.y * 0.5f - 60)},
                           {kCellSize.x - 30, 60}),
                 "LOCKED", 40, Palette::kTextMuted);
    // The name sits over both groups.
    item->itemName->transform()->SetAsLastSibling();
    return item;
}

GameObject* CardPopupBuilders::BuildCardUI(Transform* parent) {
    GameObject* root = Root("CardUI", parent);
    auto* popup = root->AddComponent<CardUI>();
    // The button callbacks hold a plain pointer to the component. It sits on the root above these
    // buttons, so they belong to the same hierarchy and go with it.
    Transform* panel = UiKit::Popup(&root->transform, "CARDS", kPanel, [popup] { popup->OnClickClose(); });
    const float tabY = -170;
    // Each tab's centre is 220 + 12 units from the panel's middle, which leaves a 24 unit gap
    // between the two.
    Tab(kTabDino, panel, {-kTab.x * 0.5f - 12, tabY}, Palette::kDinoFace, "DINOSAURS", &popup->tagDino,
        [popup] { popup->OnClickDinoTag(); });
    Tab(kTabChar, panel, {kTab.x * 0.5f + 12, tabY}, Palette::kBlueFace, "WARRIORS", &popup->tagChar,
        [popup] { popup->OnClickCharTag(); });
    // Page fills in the container pointer as well, the parent under which the list's cells belong.
    popup->dinoCards = Page("dinoCards", kDinoList, panel, &popup->dinoContainer, &popup->dinoScroll);
    popup->charCards = Page("charCards", kCharList, panel, &popup->charContainer, nullptr);
    popup->cardItemTemplate = BuildCardItem;
    return root;
}

GameObject* CardPopupBuilders::BuildNewCardUI(Transform* parent) {
    GameObject* root = Root("NewCardUI", parent);
    auto* popup = root->AddComponent<NewCardUI>();
    popup->bg = UiKit::Stretch("bg", &root->transform);
    // The backdrop covers the whole parent and takes presses, so touches beside the card don't
    // reach what lies below.
    UiKit::Paint(popup->bg, Sprite::Solid("new_card_bg", UiKit::kWhite), Palette::kBackdrop, true);

    const Vec2 card{720, 960};
    // Added before the card so that it lies behind it. The box is 1000 wide against the card's
    // 720, so it reaches 140 units past either side.
    GameObject* rays = UiKit::At("rays", &root->transform, {0, 120}, {1000, 1000});
    UiKit::Paint(rays, UiKit::Picture("new_card_rays",
                                      {SpriteShape::StarIn({0, 0, 1, 1}, Palette::Cards::kRays, 12, 0.3f)}));
    GameObject* panel = UiKit::At("card", &root->transform, {0, 40}, card);
    UiKit::Paint(
        panel,
        UiKit::Picture("new_card_panel",
                       {SpriteShape::Round({0, 0, 1, 1}, UiKit::kInk, 0.08f),
                        SpriteShape::Round({0.015f, 0.012f, 0.97f, 0.976f}, Palette::kGold, 0.07f),
                        SpriteShape::Round({0.04f, 0.03f, 0.92f, 0.94f}, Palette::Cards::kCell, 0.06f)}),
        UiKit::kWhite, true);
    // At 860 units the ribbon is wider than the card and hangs over by 70 on each side.
    GameObject* ribbon = UiKit::At("title", &panel->transform, {0, 80}, {860, 190}, {0.5f, 1});
    UiKit::Paint(ribbon, UiKit::Ribbon(Palette::kRedFace));
    // The text is a starting value; the field is kept so that the title can be changed for another
    // kind of card.
    popup->title = UiKit::Words(UiKit::At("text", &ribbon->transform, {0, 20}, {640, 110}), "NEW DINOSAUR", 74);
    popup->iconActive = UiKit::Paint(UiKit::At("iconActive", &panel->transform, {0, 60}, {560, 560}), nullptr);
    popup->iconActive->preserveAspect = true;
    popup->cardName = UiKit::Words(UiKit::At("cardName", &panel->transform, {0, -275}, {660, 90}), "", 72);
    // Centres at -165 and 165 with a width of 300 leave 30 units between the pills and 45 to each
    // card edge.
    popup->textHp = StatPill(&panel->transform, "HP", Palette::Cards::kHpFace, {-165, -380}, {300, 80}, 54);
    popup->textAtk = StatPill(&panel->transform, "ATK", Palette::Cards::kAtkFace, {165, -380}, {300, 80}, 54);

    constexpr Vec2 kButton{420, 150};
    // Placed under the root, not the card: its top is at -485 and the card's bottom at -440, so
    // they stay 45 units apart. Changing the card's height or position means moving this too.
    GameObject* close = UiKit::At(kClose, &root->transform, {0, -560}, kButton);
    Image* face = UiKit::Paint(close, HudSprites::ButtonFace(Palette::kOrangeFace, kButton));
    UiKit::Press(close, face, [popup] { popup->OnClickClose(); });
    GameObject* label = GameObject::Create("text", &close->transform);
    label->AddComponent<RectTransform>()->Stretch(20, 28, 20, 14);
    UiKit::Words(label, "GREAT!", 76);
    return root;
}
