/*
 * Puts a set of developer buttons on the HUD and passes their presses on to the battle and the UI
 * controller. Build makes two rows: the preparation row hangs under the caller's prepareGroup and
 * disappears with it, while the end row hangs under the component's own object and is switched by
 * Update according to the battle state. The handlers look up the battle manager at each press and
 * do nothing without one. The button callbacks hold a plain pointer to the component, so it has to
 * outlive both rows.
 */
#include "content/DevShortcuts.h"

#include <functional>
#include <string>

#include "battle/BattleManager.h"
#include "content/AdCreatives.h"
#include "content/Palette.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "screens/UIController.h"

namespace {
// Striped hazard colours say "tooling" at a glance; nobody mistakes them for the shop.

Button* DevButton(Transform* parent, const std::string& label, Vec2 at, std::function<void()> onClick) {
    GameObject* go = GameObject::Create("dev_" + label, parent);
    auto* rt = go->AddComponent<RectTransform>();
    // Anchored to the parent's bottom centre, so `at` is an offset from there. Buttons are 300
    // wide and placed 330 apart, which leaves a gap of 30.
    rt->SetAnchors({0.5f, 0}, {0.5f, 0});
    rt->anchoredPosition = at;
    rt->sizeDelta = {300, 110};
    auto* image = go->AddComponent<Image>();
    auto sprite = Sprite::Rounded("dev_button", Palette::Dev::kStripe, 0.2f);
    SpriteShape inner;
    inner.kind = SpriteShape::Kind::RoundRect;
    // The inset lets the stripe colour show as a border: 3% of 300 is 9 units at the sides, 7% of
    // 110 about 8 above and below.
    inner.rect = {0.03f, 0.07f, 0.94f, 0.86f};
    inner.color = Palette::Dev::kBack;
    inner.radius = 0.2f;
    sprite->shapes.push_back(inner);
    image->sprite = sprite;
    auto* button = go->AddComponent<Button>();
    button->targetGraphic = image;
    button->AddListener(std::move(onClick));

    GameObject* t = GameObject::Create("label", &go->transform);
    t->AddComponent<RectTransform>()->Stretch(12, 8, 12, 8);
    auto* text = t->AddComponent<Text>();
    text->text = label;
    text->fontSize = 40;
    text->color = Palette::Dev::kStripe;
    return button;
}

// The row fills its parent, so the buttons' bottom-centre anchors refer to the whole parent area.
GameObject* Row(const char* name, Transform* parent) {
    GameObject* row = GameObject::Create(name, parent);
    row->AddComponent<RectTransform>()->Stretch();
    return row;
}
}  // namespace

DevShortcuts* DevShortcuts::Build(Transform* canvas, Transform* prepareGroup) {
    GameObject* root = Row("DevShortcuts", canvas);
    auto* dev = root->AddComponent<DevShortcuts>();

    GameObject* tag = GameObject::Create("dev_tag", &root->transform);
    auto* tagRect = tag->AddComponent<RectTransform>();
    tagRect->SetAnchors({0.5f, 0}, {0.5f, 0});
    tagRect->anchoredPosition = {0, 330};
    tagRect->sizeDelta = {900, 40};
    auto* tagText = tag->AddComponent<Text>();
    tagText->text = "DEV SHORTCUTS";
    tagText->fontSize = 30;
    tagText->color = Palette::Dev::kStripe;
    tagText->outlineColor = Palette::Dev::kTagOutline;
    tagText->outlineWidth = 3;

    GameObject* prepare = Row("dev_prepare", prepareGroup);
    DevButton(&prepare->transform, "+ DINO", {-330, 220}, [dev] { dev->OnClickDino(); });
    DevButton(&prepare->transform, "+ WARRIOR", {0, 220}, [dev] { dev->OnClickCharacter(); });
    DevButton(&prepare->transform, "FIGHT", {330, 220}, [dev] { dev->OnClickFight(); });
    // The ad test screen opens over the HUD, as the popups do.
    DevButton(&prepare->transform, "AD TEST", {330, 340}, [canvas] {
        // Each press asks for another copy of the template; a null result is ignored.
        if (GameObject* screen = Resources::Instantiate(AdCreatives::kAdTestingTemplate, canvas))
            screen->SetActive(true);
    });

    dev->endPanel = Row("dev_end", &root->transform);
    DevButton(&dev->endPanel->transform, "NEXT", {0, 220}, [dev] { dev->OnClickNext(); });
    // Starts hidden; Update shows it once the battle ends.
    dev->endPanel->SetActive(false);
    return dev;
}

// Runs on the root, which stays active while the end row is hidden. A missing manager counts as
// not ended, and SetActive is called only when the state differs from what is shown.
void DevShortcuts::Update() {
    BattleManager* bm = BattleManager::instance;
    bool ended = bm && bm->state == G_STATE::END;
    if (endPanel && endPanel->activeSelf() != ended) endPanel->SetActive(ended);
}

void DevShortcuts::OnClickDino() {
    if (BattleManager* bm = BattleManager::instance) bm->SpawnRandomDinoLv1(bm->GetRandomPosIndex());
}

void DevShortcuts::OnClickCharacter() {
    if (BattleManager* bm = BattleManager::instance) bm->SpawnRandomCharacterLv1(bm->GetRandomPosIndex());
}

void DevShortcuts::OnClickFight() {
    BattleManager* bm = BattleManager::instance;
    // Ignored outside PREPARE, so a repeated press cannot start the fight again once the state has
    // moved on.
    if (bm && bm->state == G_STATE::PREPARE && UIController::instance) UIController::instance->OnClickFight();
}

// What the result screen will do after its bonus: a win moves on, a loss replays.
void DevShortcuts::OnClickNext() {
    BattleManager* bm = BattleManager::instance;
    if (!bm || bm->state != G_STATE::END) return;
    // Any result other than WIN takes the replay branch.
    if (bm->result == GAME_RESULT::WIN)
        bm->NextLevel();
    else
        bm->ReloadLevel();
}
