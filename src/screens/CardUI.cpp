/*
 * Builds the two card lists and runs the popup's opening and closing motion. Init selects the
 * dinosaur tab, sends both card lists through Fill and then calls Show. Position and scale are
 * separate tweens of equal length, and closing leaves the object's destruction to the end of the
 * scale tween.
 */
#include "screens/CardUI.h"

#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "progress/GlobalConfig.h"
#include "screens/CardItem.h"
#include "screens/PopupMotion.h"
#include "screens/SoundManager.h"
#include "screens/UIController.h"

namespace {
Transform* CardIcon() {
    return UIController::instance ? UIController::instance->cardIcon : nullptr;
}

// A list's content at its start (the top of the list).
void Pin(Transform* container) {
    if (!container) return;
    container->SetLocalPosition(Vec3::Zero());
    // UI objects are placed by their rectangle, so resetting the local position alone would not
    // bring the list to its start.
    if (auto* rt = container->gameObject->GetComponent<RectTransform>()) rt->anchoredPosition = {0, 0};
}

void PlayButtonSound() {
    if (SoundManager::instance) SoundManager::instance->PlayButton();
}

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}
}  // namespace

void CardUI::Init() {
    SwitchTab(true);
    InitDinoCard();
    InitCharCard();
    Show();
}

void CardUI::Fill(const std::vector<Card>& cards, Transform* container, std::vector<CardItem*>& out) {
    for (const Card& card : cards) {
        CardItem* item = cardItemTemplate ? cardItemTemplate(container) : nullptr;
        // A card without a cell is skipped, so the output list can be shorter than the card list.
        if (!item) continue;
        item->Init(card);
        // The template hands cells over inactive; they are shown only once filled.
        item->gameObject->SetActive(true);
        out.push_back(item);
    }
    Pin(container);
}

void CardUI::InitDinoCard() {
    // GlobalConfig must exist before this popup's first frame.
    Fill(GlobalConfig::instance->liDinoCard, dinoContainer, dinoItems_);
}

void CardUI::InitCharCard() {
    Fill(GlobalConfig::instance->liCharCard, charContainer, charItems_);
}

void CardUI::SwitchTab(bool isDino) {
    SetShown(tagDino, isDino);
    SetShown(dinoCards, isDino);
    SetShown(tagChar, !isDino);
    SetShown(charCards, !isDino);
}

void CardUI::OnClickDinoTag() {
    SwitchTab(true);
    PlayButtonSound();
}

void CardUI::OnClickCharTag() {
    SwitchTab(false);
    PlayButtonSound();
}

void CardUI::Show() {
    // The flight takes the current anchored position as its resting place, so the popup must
    // already be laid out here.
    if (auto* rt = GetComponent<RectTransform>()) PopupMotion::FlyFrom(rt, CardIcon(), kTweenSeconds);
    transform()->SetLocalScale(Vec3::Zero());
    if (dinoScroll) dinoScroll->vertical = false;
    Pin(dinoContainer);
    // The list stays at its start while the popup grows; it scrolls once the popup is open.
    Transform* list = dinoContainer;
    ScrollRect* scroll = dinoScroll;
    Tween::Scale(transform(), Vec3::One(), kTweenSeconds)
        .OnUpdate([list] { Pin(list); })
        .OnComplete([list, scroll] {
            Pin(list);
            if (scroll) scroll->vertical = true;
        });
}

void CardUI::OnClickClose() {
    Hide();
    PlayButtonSound();
}

void CardUI::Hide() {
    // A press during the opening flight takes over from it.
    Tween::KillTarget(transform());
    // The flight starts from wherever the popup is now, so closing halfway through the opening
    // causes no jump.
    if (auto* rt = GetComponent<RectTransform>()) PopupMotion::FlyTo(rt, CardIcon(), kTweenSeconds);
    GameObject* popup = gameObject;
    Tween::Scale(transform(), Vec3::Zero(), kTweenSeconds).OnComplete([popup] {
        // The controller is looked up again here because it may have gone while the popup was
        // shrinking.
        if (UIController::instance && UIController::instance->btnCardAnim)
            UIController::instance->btnCardAnim->Play(UIController::instance->btnCardAnim->defaultState);
        GameObject::Destroy(popup);
    });
}
