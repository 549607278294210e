// The game screen's HUD and the router that opens every screen: level caption, coin total,
// the progress row, the shop (four purchase buttons, prices, the rewarded purchase), the fight
// button, the card and settings buttons, the popups and the result screen.
//
// Every widget reference is optional: a scene (or a test) that leaves one out simply does not
// show it, and the operations still keep the prices and the store right.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Animator.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "records/Card.h"

class ProgressItem;
class UIResult;

class UIController : public Component {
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

    void Awake() override { instance = this; }
    void OnDestroy() override;

    // Router.
    void OnClickFight();
    void ShowUICard();
    void ShowSettingUI();
    void ShowRateUI();
    void ShowNewCardUI(const Card& card);
    Routine CShowNewCardUI(Card card);
    void UpdateProgressItem();
    void ShowUIResult();
    void HideUIResult();

    // Shop.
    void OnClickSpawnCharacterCoin();
    void OnClickSpawnDinoCoin();
    void OnClickSpawnCharacterAds();
    void OnClickSpawnDinoAds();
    void IncreaseCardPrice(bool isDino);
    void UpdateCardPrice();
    void UpdateBtnSpawnState();
    void UpdateTextCoin(float coin);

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
};
