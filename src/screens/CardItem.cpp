/*
 * Fills one collection cell from a card record, skipping widgets that are not wired; the unlock
 * test runs only here, so a later unlock needs another Init.
 */
#include "screens/CardItem.h"

#include "progress/Util.h"

void CardItem::Init(const Card& card) {
    isUnlock = Util::IsUnlock(card.type, card.id);
    if (activeState) activeState->SetActive(isUnlock);
    if (lockState) lockState->SetActive(!isUnlock);
    if (itemName) itemName->text = card.name;
    if (iconActive) iconActive->sprite = card.activeSprite;
    if (textHp) textHp->text = Util::ConvertNumber(static_cast<float>(card.hp));
    if (textAtk) textAtk->text = Util::ConvertNumber(static_cast<float>(card.atk));
    if (iconLock) iconLock->sprite = card.lockSprite;
}
