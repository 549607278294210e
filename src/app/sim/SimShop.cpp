/*
 * Translates between purchase buttons and their kind and payment, and works out what a press did
 * by comparing the board and balance before and after it.
 */
#include "app/sim/SimShop.h"

#include <vector>

#include "battle/BattleManager.h"
#include "progress/GlobalConfig.h"
#include "screens/UIController.h"

std::string SimShop::ButtonName(CharacterType kind, Pay pay) {
    return std::string(kind == CharacterType::DINOSAUR ? "buyDino" : "buyChar") +
           (pay == Pay::COINS ? "Coin" : "Ads");
}

bool SimShop::IsPurchase(const std::string& button, CharacterType& kind, Pay& pay) {
    // Searching through ButtonName keeps both directions in agreement. When nothing matches,
    // `kind` and `pay` are left untouched.
    for (CharacterType k : {CharacterType::DINOSAUR, CharacterType::CHARACTER})
        for (Pay p : {Pay::COINS, Pay::AD})
            if (ButtonName(k, p) == button) {
                kind = k;
                pay = p;
                return true;
            }
    return false;
}

SimShop::Watch SimShop::Before() {
    return {BattleManager::instance->liAllyPosObj, GlobalConfig::instance->GetCoin()};
}

SimShop::Outcome SimShop::After(const Watch& before, CharacterType kind) {
    const BattleManager& bm = *BattleManager::instance;
    const UIController& ui = *UIController::instance;
    Outcome out;
    // A purchase shows as a slot that was empty and is now filled. The old pointers are tested for
    // null but not followed.
    for (size_t i = 0; i < bm.liAllyPosObj.size() && i < before.board.size(); ++i)
        if (bm.liAllyPosObj[i] && !before.board[i]) out.slot = static_cast<int32_t>(i);
    out.bought = out.slot >= 0;
    // A balance of 100 before and 70 after gives a price of 30; coins earned in between would
    // lower it.
    out.price = before.coin - GlobalConfig::instance->GetCoin();
    out.nextPrice = kind == CharacterType::DINOSAUR ? ui.dinoPrice : ui.charPrice;
    return out;
}
