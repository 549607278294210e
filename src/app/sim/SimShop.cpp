#include "app/sim/SimShop.h"

#include "app/sim/SimState.h"

#include <vector>

#include "battle/BattleManager.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/ui/Button.h"
#include "progress/GlobalConfig.h"
#include "screens/UIController.h"

namespace {
std::string Amount(float v) {
    return Json::Dump(Json::Value(v));
}

std::string ButtonName(CharacterType kind, SimShop::Pay pay) {
    return std::string(kind == CharacterType::DINOSAUR ? "dinosaur" : "character") +
           (pay == SimShop::Pay::COINS ? " coin" : " advertisement") + " button";
}

float OfferedPrice(CharacterType kind) {
    const UIController& ui = *UIController::instance;
    return kind == CharacterType::DINOSAUR ? ui.dinoPrice : ui.charPrice;
}
}  // namespace

GameObject* SimShop::ButtonOf(CharacterType kind, Pay pay) {
    const UIController& ui = *UIController::instance;
    if (kind == CharacterType::DINOSAUR) return pay == Pay::COINS ? ui.btnSpawnDinoCoin : ui.btnSpawnDinoAds;
    return pay == Pay::COINS ? ui.btnSpawnCharCoin : ui.btnSpawnCharAds;
}

bool SimShop::ButtonShown(CharacterType kind, Pay pay, std::string& why) {
    GameObject* button = ButtonOf(kind, pay);
    if (SimState::ShownButton(button)) return true;
    if (!button || !button->GetComponent<Button>()) {
        why = "the HUD has no " + ButtonName(kind, pay);
        return false;
    }
    // Say what the player sees, so the script's author knows what to change.
    why = "the " + ButtonName(kind, pay) + " is not on screen (phase " + SimState::PhaseName() +
          ", level index " + std::to_string(GlobalConfig::instance->GetLv()) + ", balance " +
          Amount(GlobalConfig::instance->GetCoin()) + ", price " + Amount(OfferedPrice(kind)) + ")";
    return false;
}

SimShop::Outcome SimShop::Buy(CharacterType kind, Pay pay) {
    const BattleManager& bm = *BattleManager::instance;
    const std::vector<BattleObj*> before = bm.liAllyPosObj;
    const float coinBefore = GlobalConfig::instance->GetCoin();
    ButtonOf(kind, pay)->GetComponent<Button>()->Click();
    Outcome out;
    for (size_t i = 0; i < bm.liAllyPosObj.size() && i < before.size(); ++i)
        if (bm.liAllyPosObj[i] && !before[i]) out.slot = static_cast<int32_t>(i);
    out.bought = out.slot >= 0;
    out.price = coinBefore - GlobalConfig::instance->GetCoin();
    out.nextPrice = OfferedPrice(kind);
    return out;
}
