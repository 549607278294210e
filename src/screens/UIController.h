// The game screen's HUD and the router that opens every screen.
//
// FOR NOW ONLY WHAT THE BATTLE CALLS. Built in full: OnClickFight, UpdateTextCoin.
// Partial until the HUD and shop land:
//   - UpdateCardPrice reads the stored prices into dinoPrice/charPrice (no catch-up to the
//     balance, no price labels);
//   - UpdateBtnSpawnState, UpdateProgressItem do nothing (no shop buttons, no progress row);
//   - ShowUIResult, ShowNewCardUI, ShowRateUI only record the call (no result screen, no
//     popups yet); the counters below are that record.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "records/Card.h"

class UIController : public Component {
public:
    static inline UIController* instance = nullptr;

    Text* lv = nullptr;  // level caption
    GameObject* uiPrepare = nullptr;
    Text* textCoin = nullptr;
    float dinoPrice = 160;
    float charPrice = 160;

    void Awake() override { instance = this; }
    void OnDestroy() override;

    void OnClickFight();
    void UpdateTextCoin(float coin);
    void UpdateCardPrice();
    void UpdateBtnSpawnState();
    void UpdateProgressItem();
    void ShowUIResult();
    void ShowNewCardUI(const Card& card);
    void ShowRateUI();

    // What the placeholders above were asked to show.
    int32_t resultShowCount = 0;
    int32_t rateShowCount = 0;
    std::vector<Card> newCardsShown;
};
