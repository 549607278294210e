#include "screens/UIController.h"

#include <cmath>

#include "battle/BattleManager.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "mobkit/AdsManager.h"
#include "progress/Economy.h"
#include "progress/GameDefine.h"
#include "progress/GlobalConfig.h"
#include "progress/Util.h"
#include "records/RemoteConfig.h"
#include "screens/ICardPopup.h"
#include "screens/ProgressItem.h"
#include "screens/SoundManager.h"
#include "screens/UIResult.h"

namespace {
constexpr float kNewCardDelay = 0.4f;
constexpr float kResultTweenSeconds = 0.25f;
// The dinosaur coin purchase of the second level goes to the slot the tutorial points at.
constexpr int32_t kTutorialDinoSlot = 13;
constexpr int32_t kTutorialDinoLv = 1;
constexpr int32_t kBlock = 10;  // levels per progress row

void SetShown(GameObject* go, bool shown) {
    if (go) go->SetActive(shown);
}

void PlayButtonSound() {
    if (SoundManager::instance) SoundManager::instance->PlayButton();
}

void SpawnLv1(BattleManager& bm, bool isDino, int32_t slot) {
    if (isDino)
        bm.SpawnRandomDinoLv1(slot);
    else
        bm.SpawnRandomCharacterLv1(slot);
}

bool SlotFree(const BattleManager& bm, int32_t slot) {
    return slot >= 0 && static_cast<size_t>(slot) < bm.liAllyPosObj.size() &&
           bm.liAllyPosObj[static_cast<size_t>(slot)] == nullptr;
}
}  // namespace

void UIController::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (BattleScreens::hud == this) BattleScreens::hud = nullptr;
}

// No guard of its own: the fight starts with whatever stands on the board.
void UIController::OnClickFight() {
    BattleManager* bm = BattleManager::instance;
    SetShown(uiPrepare, false);
    bm->state = G_STATE::BATTLE;
    bm->ActiveObjCol();
    SetShown(bm->grid, false);
    bm->ActiveBattle();
    PlayButtonSound();
}

GameObject* UIController::OpenPopup(const std::string& name) {
    // Always a fresh copy: a popup owns itself and destroys its object when it closes.
    GameObject* copy = Resources::Instantiate(GameDefine::templatePath + name, transform());
    if (copy) copy->SetActive(true);
    return copy;
}

void UIController::ShowUICard() {
    if (OpenPopup(GameDefine::cardUI)) PlayButtonSound();
}

void UIController::ShowSettingUI() {
    if (OpenPopup(GameDefine::settingUI)) PlayButtonSound();
}

void UIController::ShowRateUI() {
    ++rateShowCount;
    OpenPopup(GameDefine::rateUI);
}

void UIController::ShowNewCardUI(const Card& card) {
    newCardsShown.push_back(card);
    StartCoroutine(CShowNewCardUI(card));
}

Routine UIController::CShowNewCardUI(Card card) {
    co_await Seconds{kNewCardDelay};
    if (GameObject* copy = OpenPopup(GameDefine::newCardUI))
        if (auto* popup = copy->GetComponent<ICardPopup>()) popup->Init(card);
}

void UIController::UpdateProgressItem() {
    // 64-bit: the block of a level index near the top of the int range would overflow.
    const int64_t stored = GlobalConfig::instance->GetLv();
    const int64_t position = stored % kBlock;
    const int64_t blockStart = stored - position;
    const std::vector<LvData>& levels = RemoteConfig::instance->configLvDesign.liLvData;
    for (size_t i = 0; i < liProgressItem.size(); ++i) {
        ProgressItem* item = liProgressItem[i];
        if (!item) continue;
        SetShown(item->battleIcon, false);
        SetShown(item->bossIcon, false);
        const int64_t index = blockStart + static_cast<int64_t>(i);
        const bool valid = index >= 0 && index < static_cast<int64_t>(levels.size());
        if (valid) {
            const int32_t info = levels[static_cast<size_t>(index)].lvInfo;
            if (info == 2) SetShown(item->bossIcon, true);
            if (info == 1) SetShown(item->battleIcon, true);
        }
        if (item->image) item->image->SetEnabled(valid && static_cast<int64_t>(i) <= position);
        SetShown(item->current, static_cast<int64_t>(i) == position);
    }
    // The level laid out (the last one again past the design) says when it is a boss fight.
    const BattleManager* bm = BattleManager::instance;
    const bool boss = bm && bm->lv >= 0 && static_cast<size_t>(bm->lv) < levels.size() &&
                      levels[static_cast<size_t>(bm->lv)].lvInfo == 2;
    SetShown(bossBanner, boss);
}

void UIController::ShowUIResult() {
    ++resultShowCount;
    if (!uiResult) return;
    Transform* screen = uiResult->transform();
    // A hide still shrinking would deactivate the screen just opened.
    Tween::KillTarget(screen);
    screen->SetLocalScale(Vec3::Zero());
    uiResult->gameObject->SetActive(true);
    Tween::Scale(screen, Vec3::One(), kResultTweenSeconds);
    uiResult->Show();
}

void UIController::HideUIResult() {
    if (!uiResult) return;
    Transform* screen = uiResult->transform();
    Tween::KillTarget(screen);
    GameObject* go = uiResult->gameObject;
    Tween::Scale(screen, Vec3::Zero(), kResultTweenSeconds).OnComplete([go] { go->SetActive(false); });
}

void UIController::OnClickSpawnCharacterCoin() {
    SpawnForCoins(false);
}

void UIController::OnClickSpawnDinoCoin() {
    SpawnForCoins(true);
}

void UIController::OnClickSpawnCharacterAds() {
    SpawnForAds(false);
}

void UIController::OnClickSpawnDinoAds() {
    SpawnForAds(true);
}

// No balance check here: the coin button is only shown while the balance covers the price,
// and the balance never goes below 0.
void UIController::SpawnForCoins(bool isDino) {
    BattleManager& bm = *BattleManager::instance;
    GlobalConfig& config = *GlobalConfig::instance;
    int32_t slot = bm.GetRandomPosIndex();
    if (isDino && SlotFree(bm, kTutorialDinoSlot) && config.GetLv() == kTutorialDinoLv)
        slot = kTutorialDinoSlot;
    if (slot == -1) return;
    // The unit, the balance and the new price are one change: a kill never keeps half a purchase.
    PlayerPrefs::Commit([&] {
        SpawnLv1(bm, isDino, slot);
        config.UpdateCoin(-(isDino ? dinoPrice : charPrice));
        bm.UpdateCoin();
        IncreaseCardPrice(isDino);
    });
    UpdateBtnSpawnState();
}

void UIController::SpawnForAds(bool isDino) {
    const int32_t slot = BattleManager::instance->GetRandomPosIndex();
    if (slot == -1) return;
    Mobkit::AdsManager::Instance()->ShowRewardedAd([isDino, slot] { GiveRewardedUnit(isDino, slot); },
                                                   nullptr, GlobalConfig::instance->GetLv() + 1,
                                                   Mobkit::LevelDifficulty::Normal, "", false);
}

// The advertisement plays for a while; a unit may have been bought or moved onto the chosen
// slot meanwhile, and two units must never share one slot.
void UIController::GiveRewardedUnit(bool isDino, int32_t chosenSlot) {
    BattleManager* bm = BattleManager::instance;
    if (!bm) return;
    const int32_t slot = SlotFree(*bm, chosenSlot) ? chosenSlot : bm->GetRandomPosIndex();
    if (slot == -1) return;
    SpawnLv1(*bm, isDino, slot);
}

void UIController::IncreaseCardPrice(bool isDino) {
    GlobalConfig& config = *GlobalConfig::instance;
    const float price = Economy::RaisedPrice(isDino ? config.GetDinoPrice() : config.GetCharPrice());
    // The field keeps the raised price even when the store clamps it.
    if (isDino) {
        dinoPrice = price;
        config.SetDinoPrice(price);
    } else {
        charPrice = price;
        config.SetCharPrice(price);
    }
    UpdatePriceLabels();
}

void UIController::UpdateCardPrice() {
    GlobalConfig& config = *GlobalConfig::instance;
    const Economy::Prices offered =
        Economy::CatchUp({config.GetDinoPrice(), config.GetCharPrice()}, config.GetCoin(),
                         RemoteConfig::instance->CoinSpawnRatio);
    dinoPrice = offered.dino;
    charPrice = offered.character;
    UpdatePriceLabels();
    config.SetDinoPrice(dinoPrice);
    config.SetCharPrice(charPrice);
}

void UIController::UpdatePriceLabels() {
    if (textDinoPrice) textDinoPrice->text = Util::ConvertNumber(dinoPrice);
    if (textCharPrice) textCharPrice->text = Util::ConvertNumber(charPrice);
}

void UIController::UpdateBtnSpawnState() {
    GlobalConfig& config = *GlobalConfig::instance;
    const Economy::SpawnButtons shown =
        Economy::ButtonsFor(config.GetCoin(), {dinoPrice, charPrice}, config.GetLv());
    SetShown(btnSpawnDinoAds, shown.dinoAds);
    SetShown(btnSpawnCharAds, shown.charAds);
    SetShown(btnSpawnCharCoin, shown.charCoin);
    SetShown(btnSpawnDinoCoin, shown.dinoCoin);
}

void UIController::UpdateTextCoin(float coin) {
    // Every hit asks; the text changes only with the amount.
    if (!textCoin || (coin == shownCoin_ && textCoin->text == shownCoinText_)) return;
    shownCoin_ = coin;
    shownCoinText_ = Util::ConvertNumber(coin);
    textCoin->text = shownCoinText_;
}
