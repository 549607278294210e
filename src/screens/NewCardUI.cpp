/*
 * Shows one unlocked card: Init fills the widgets and starts the growth, and Hide replaces that
 * with a flight and a shrink that run together. The object is destroyed when the shrink ends.
 */
#include "screens/NewCardUI.h"

#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "progress/Util.h"
#include "screens/PopupMotion.h"
#include "screens/SoundManager.h"
#include "screens/UIController.h"

void NewCardUI::Init(const Card& card) {
    // Every type other than DINOSAUR gets the warrior title.
    if (title) title->text = card.type == CharacterType::DINOSAUR ? "NEW DINOSAUR" : "NEW WARRIOR";
    if (cardName) cardName->text = card.name;
    if (iconActive) iconActive->sprite = card.activeSprite;
    if (textHp) textHp->text = Util::ConvertNumber(static_cast<float>(card.hp));
    if (textAtk) textAtk->text = Util::ConvertNumber(static_cast<float>(card.atk));
    Show();
}

void NewCardUI::Show() {
    transform()->SetLocalScale(Vec3::Zero());
    Tween::Scale(transform(), Vec3::One(), kTweenSeconds);
}

void NewCardUI::OnClickClose() {
    Hide();
    if (SoundManager::instance) SoundManager::instance->PlayButton();
}

void NewCardUI::Hide() {
    // Stops the growth first, or two tweens would write the scale at once when the popup is closed
    // early.
    Tween::KillTarget(transform());
    if (bg) bg->SetActive(false);
    Transform* icon = UIController::instance ? UIController::instance->cardIcon : nullptr;
    // Without a rectangle there is no flight and the popup shrinks in place.
    if (auto* rt = GetComponent<RectTransform>()) PopupMotion::FlyTo(rt, icon, kTweenSeconds);
    GameObject* popup = gameObject;
    Tween::Scale(transform(), Vec3::Zero(), kTweenSeconds).OnComplete([popup] {
        if (UIController::instance && UIController::instance->btnCardAnim)
            UIController::instance->btnCardAnim->Play(UIController::instance->btnCardAnim->defaultState);
        GameObject::Destroy(popup);
    });
}
