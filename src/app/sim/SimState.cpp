#include "app/sim/SimState.h"

#include "app/sim/SimGame.h"
#include "battle/BattleManager.h"
#include "battle/BattleObj.h"
#include "battle/CombatUnit.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "progress/GameDefine.h"
#include "progress/GlobalConfig.h"
#include "progress/Util.h"
#include "records/EnumText.h"
#include "records/RemoteConfig.h"
#include "screens/UIController.h"
#include "screens/UIResult.h"

Json::Value SimState::Unit(const BattleObj& unit) {
    Json::Value u;
    u["kind"] = Util::TypeName(unit.detail.charType);
    u["lv"] = unit.detail.lv;
    u["slot"] = unit.posIndex;
    if (const auto* fighter = dynamic_cast<const CombatUnit*>(&unit)) {
        u["hp"] = fighter->Hp();
        u["maxHp"] = fighter->DuzHp();
    } else {
        u["hp"] = unit.detail.hp;
        u["maxHp"] = unit.detail.hp;
    }
    u["atk"] = unit.detail.atk;
    u["alive"] = !unit.isDie;
    return u;
}

int32_t SimState::ResultScreenOpens() {
    return UIController::instance ? UIController::instance->resultShowCount : 0;
}

std::string SimState::PhaseName() {
    return BattleManager::instance ? std::string(EnumName(BattleManager::instance->state)) : "NONE";
}

Button* SimState::ShownButton(GameObject* object) {
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    return button && object->activeInHierarchy() && button->interactable ? button : nullptr;
}

double SimState::Seconds() {
    return static_cast<double>(Time::frameCount) / SimGame::kFramesPerSecond;
}

void SimState::AddLevel(Json::Value& out) {
    const BattleManager& bm = *BattleManager::instance;
    const UIController& ui = *UIController::instance;
    out["phase"] = PhaseName();
    out["lv"] = bm.lv;
    out["caption"] = ui.lv ? ui.lv->text : std::string();
    out["coin"] = GlobalConfig::instance->GetCoin();
    out["allies"] = bm.liObjAlly.size();
    out["enemies"] = bm.liObjEnemy.size();
}

Json::Value SimState::Dump() {
    Json::Value s;
    const BattleManager& bm = *BattleManager::instance;
    GlobalConfig& config = *GlobalConfig::instance;
    const UIController& ui = *UIController::instance;
    s["phase"] = PhaseName();
    // The outcome belongs to the battle that ended; before the end there is none to show.
    if (bm.state == G_STATE::END)
        s["result"] = std::string(EnumName(bm.result));
    else
        s["result"] = nullptr;
    s["lv"] = bm.lv;
    s["storedLv"] = config.GetLv();
    s["levels"] = RemoteConfig::instance ? RemoteConfig::instance->configLvDesign.liLvData.size() : 0;
    s["caption"] = ui.lv ? ui.lv->text : std::string();
    s["coin"] = config.GetCoin();
    s["shownCoin"] = bm.Coin();
    s["coinText"] = ui.textCoin ? ui.textCoin->text : std::string();
    s["coinEarn"] = bm.coinEarn;
    s["dinoPrice"] = ui.dinoPrice;
    s["charPrice"] = ui.charPrice;
    s["storedDinoPrice"] = config.GetDinoPrice();
    s["storedCharPrice"] = config.GetCharPrice();
    s["atkPrice"] = Util::GetAtkPrice();
    Json::Value allies = Json::Value::array(), enemies = Json::Value::array();
    for (const BattleObj* u : bm.liObjAlly) allies.push_back(Unit(*u));
    for (const BattleObj* u : bm.liObjEnemy) enemies.push_back(Unit(*u));
    s["allies"] = std::move(allies);
    s["enemies"] = std::move(enemies);
    s["savedBoard"] = PlayerPrefs::GetString(GameDefine::ally_data, "");
    s["resultScreenOpens"] = ResultScreenOpens();
    const UIResult* screen = ui.uiResult;
    if (screen && screen->gameObject->activeInHierarchy()) {
        Json::Value r;
        r["win"] = screen->isWin;
        r["coinEarn"] = screen->coinEarn;  // already paid when the screen opened
        r["coinBonus"] = screen->coinBonus;
        r["claim"] = ShownButton(screen->btnClaim) != nullptr;
        r["noThanks"] = ShownButton(screen->btnNoThanks) != nullptr;
        s["resultScreen"] = std::move(r);
    } else {
        s["resultScreen"] = nullptr;
    }
    Json::Value cards = Json::Value::array();
    for (const Card& card : ui.newCardsShown) {
        Json::Value c;
        c["kind"] = Util::TypeName(card.type);
        c["id"] = card.id;
        c["name"] = card.name;
        cards.push_back(std::move(c));
    }
    s["newCardPopups"] = std::move(cards);
    s["time"] = Seconds();
    return s;
}
