#include "app/sim/SimShop.h"

#include <cmath>

#include "battle/BattleManager.h"
#include "engine/Json.h"
#include "progress/GlobalConfig.h"
#include "progress/Util.h"
#include "records/EnumText.h"
#include "screens/UIController.h"

namespace {
float& OfferedPrice(CharacterType kind) {
    UIController& ui = *UIController::instance;
    return kind == CharacterType::DINOSAUR ? ui.dinoPrice : ui.charPrice;
}

std::string Amount(float v) {
    return Json::Dump(Json::Value(v));
}
}  // namespace

bool SimShop::ButtonShown(CharacterType kind, Pay pay, std::string& why) {
    const BattleManager& bm = *BattleManager::instance;
    GlobalConfig& config = *GlobalConfig::instance;
    if (bm.state != G_STATE::PREPARE) {
        why = "the purchase buttons are hidden outside the preparation (phase " +
              std::string(EnumName(bm.state)) + ")";
        return false;
    }
    const bool dino = kind == CharacterType::DINOSAUR;
    const int32_t storedLv = config.GetLv();
    if ((dino && storedLv == 0) || (!dino && storedLv == 1)) {
        why = std::string("the ") + (dino ? "dinosaur" : "character") +
              " buttons are hidden at level index " + std::to_string(storedLv);
        return false;
    }
    const float balance = config.GetCoin();
    const float price = OfferedPrice(kind);
    // Each kind shows exactly one of its two buttons: coins when the balance covers the price,
    // otherwise the advertisement (always the advertisement for a balance that is no number).
    const bool coinsShown = std::isfinite(balance) && balance >= price;
    if (pay == Pay::COINS && !coinsShown) {
        why = "the coin button is hidden: balance " + Amount(balance) + " is below the price " +
              Amount(price) + " (the advertisement button is shown)";
        return false;
    }
    if (pay == Pay::AD && coinsShown) {
        why = "the advertisement button is hidden: balance " + Amount(balance) + " covers the price " +
              Amount(price) + " (the coin button is shown)";
        return false;
    }
    return true;
}

SimShop::Outcome SimShop::Buy(CharacterType kind, Pay pay) {
    BattleManager& bm = *BattleManager::instance;
    GlobalConfig& config = *GlobalConfig::instance;
    const bool dino = kind == CharacterType::DINOSAUR;
    Outcome out;
    int32_t slot = bm.GetRandomPosIndex();
    // The second level's tutorial points at the dinosaur coin button and at slot 13.
    if (dino && pay == Pay::COINS && bm.liAllyPosObj.size() > 13 && !bm.liAllyPosObj[13] &&
        config.GetLv() == 1)
        slot = 13;
    if (slot == -1) {
        out.nextPrice = OfferedPrice(kind);
        return out;
    }
    if (dino)
        bm.SpawnRandomDinoLv1(slot);
    else
        bm.SpawnRandomCharacterLv1(slot);
    out.bought = true;
    out.slot = slot;
    if (pay == Pay::COINS) {
        float& offered = OfferedPrice(kind);
        out.price = offered;
        config.UpdateCoin(-offered);
        bm.UpdateCoin();
        // Each coin purchase makes its kind 10 % dearer, from the stored price.
        const float next = std::floor((dino ? config.GetDinoPrice() : config.GetCharPrice()) * 1.1f);
        offered = next;
        if (dino)
            config.SetDinoPrice(next);
        else
            config.SetCharPrice(next);
        UIController::instance->UpdateBtnSpawnState();
    }
    out.nextPrice = OfferedPrice(kind);
    return out;
}
