#include "screens/UIController.h"

#include "battle/BattleManager.h"
#include "progress/GlobalConfig.h"
#include "progress/Util.h"
#include "screens/SoundManager.h"

void UIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

// No guard of its own: the fight starts with whatever stands on the board.
void UIController::OnClickFight() {
    BattleManager* bm = BattleManager::instance;
    if (uiPrepare) uiPrepare->SetActive(false);
    bm->state = G_STATE::BATTLE;
    bm->ActiveObjCol();
    if (bm->grid) bm->grid->SetActive(false);
    bm->ActiveBattle();
    if (SoundManager::instance) SoundManager::instance->PlayButton();
}

void UIController::UpdateTextCoin(float coin) {
    if (textCoin) textCoin->text = Util::ConvertNumber(coin);
}

void UIController::UpdateCardPrice() {
    dinoPrice = GlobalConfig::instance->GetDinoPrice();
    charPrice = GlobalConfig::instance->GetCharPrice();
}

void UIController::UpdateBtnSpawnState() {}

void UIController::UpdateProgressItem() {}

void UIController::ShowUIResult() {
    ++resultShowCount;
}

void UIController::ShowNewCardUI(const Card& card) {
    newCardsShown.push_back(card);
}

void UIController::ShowRateUI() {
    ++rateShowCount;
}
