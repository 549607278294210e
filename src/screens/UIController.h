// The game screen's HUD and the router that opens every screen: level caption, coin total,
// the progress row, the shop (four purchase buttons, prices, the rewarded purchase), the fight
// button, the card and settings buttons, the popups and the result screen.
//
// Every widget reference is optional: a scene (or a test) that leaves one out simply does not
// show it, and the operations still keep the prices and the store right.
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "battle/BattleScreens.h"
#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "records/Card.h"

class ProgressItem;
class UIResult;

class UIController : public Component, public BattleHud {
public:
    static inline UIController* instance = nullptr;

    Text* lv = nullptr;  // level caption
    GameObject* uiPrepare = nullptr;
    UIResult* uiResult = nullptr;
    Transform* cardIcon = nullptr;
    Transform* settingIcon = nullptr;
    Text* textCoin = nullptr;
    float dinoPrice = 160;
    float charPrice = 160;
    Text* textDinoPrice = nullptr;
    Text* textCharPrice = nullptr;
    GameObject* btnFight = nullptr;
    GameObject* btnSpawnCharCoin = nullptr;
    GameObject* btnSpawnCharAds = nullptr;
    GameObject* btnSpawnDinoCoin = nullptr;
    GameObject* btnSpawnDinoAds = nullptr;
    Animator* btnCardAnim = nullptr;  // the card button's attention pulse
    std::vector<ProgressItem*> liProgressItem;
    GameObject* bossBanner = nullptr;  // "BOSS FIGHT!" over the preparation of a boss level

    void Awake() override {
        instance = this;
        BattleScreens::hud = this;
    }
    void OnDestroy() override;

    // Router.
    void OnClickFight();
    void ShowUICard();
    void ShowSettingUI();
    void ShowRateUI() override;
    void ShowNewCardUI(const Card& card) override;
    Routine CShowNewCardUI(Card card);
    void UpdateProgressItem() override;
    void ShowUIResult() override;
    void HideUIResult();

    // Shop.
    void OnClickSpawnCharacterCoin();
    void OnClickSpawnDinoCoin();
    void OnClickSpawnCharacterAds();
    void OnClickSpawnDinoAds();
    void IncreaseCardPrice(bool isDino);
    void UpdateCardPrice() override;
    void UpdateBtnSpawnState() override;
    void UpdateTextCoin(float coin) override;

    // What the battle asks of the HUD besides the router's and the shop's own operations.
    void ShowPrepare() override {
        if (uiPrepare) uiPrepare->SetActive(true);
    }
    void SetLevelCaption(const std::string& caption) override {
        if (lv) lv->text = caption;
    }
    float DinoPrice() const override { return dinoPrice; }
    float CharPrice() const override { return charPrice; }

    // The reward of an advertisement purchase, when it arrives: the slot chosen before the
    // advertisement if it is still free, else another free slot, else nothing.
    static void GiveRewardedUnit(bool isDino, int32_t chosenSlot);

    // A record of what was asked of the router, for the tools and the tests.
    int32_t resultShowCount = 0;
    int32_t rateShowCount = 0;
    std::vector<Card> newCardsShown;

private:
    // A fresh copy of the popup template "Prefabs/" + name under the router, active; nullptr
    // (and a log line) when the template is missing.
    GameObject* OpenPopup(const std::string& name);
    void SpawnForCoins(bool isDino);
    void SpawnForAds(bool isDino);
    void UpdatePriceLabels();
    // What textCoin was last given, and for which amount (NaN: nothing yet).
    float shownCoin_ = std::numeric_limits<float>::quiet_NaN();
    std::string shownCoinText_;
};
