/*
 * Reads the running game into JSON for the scenario runner, as a full dump or as a short level
 * summary added to another object. Both draw on the battle manager, the UI controller and the
 * stored progress, and they dereference those singletons unchecked, so the game must be up first,
 * as after a successful SimGame::Launch. The phase and result-screen queries also answer before
 * that. Live, stored and displayed values are reported side by side, so a scenario can compare
 * them.
 */
#include "app/sim/SimState.h"

#include "app/sim/SimButtons.h"
#include "app/sim/SimGame.h"
#include "battle/BattleManager.h"
#include "battle/BattleObj.h"
#include "battle/CombatUnit.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"
#include "progress/GameDefine.h"
#include "progress/GlobalConfig.h"
#include "progress/Util.h"
#include "records/EnumText.h"
#include "records/RemoteConfig.h"
#include "screens/ProgressItem.h"
#include "screens/Tutorial.h"
#include "screens/UIController.h"
#include "screens/UIResult.h"

Json::Value SimState::Unit(const BattleObj& unit) {
    Json::Value u;
    u["kind"] = Util::TypeName(unit.detail.charType);
    u["lv"] = unit.detail.lv;
    u["slot"] = unit.posIndex;
    // A CombatUnit reports its own current and maximum health. Any other unit has just the figure
    // in its record, which then stands for both.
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

// Without a UIController the count is 0, so it can be asked for before the scene is loaded.
int32_t SimState::ResultScreenOpens() {
    return UIController::instance ? UIController::instance->resultShowCount : 0;
}

std::string SimState::PhaseName() {
    return BattleManager::instance ? std::string(EnumName(BattleManager::instance->state)) : "NONE";
}

bool SimState::ResultScreenOpen() {
    const UIResult* screen = UIController::instance ? UIController::instance->uiResult : nullptr;
    return screen && screen->gameObject->activeInHierarchy();
}

namespace {
// A missing label reads as empty text, so the dump does not tell it apart from a blank one.
std::string TextOf(const Text* text) {
    return text ? text->text : std::string();
}

// The progress row as drawn: each marker's reached look and the icon it carries.
Json::Value Markers(const UIController& ui) {
    Json::Value row = Json::Value::array();
    // A null item still gets an entry, not reached and without an icon, so positions in the array
    // match those in the row.
    for (const ProgressItem* item : ui.liProgressItem) {
        Json::Value m;
        m["reached"] = item && item->image && item->image->enabled();
        const bool boss = item && item->bossIcon && item->bossIcon->activeSelf();
        const bool battle = item && item->battleIcon && item->battleIcon->activeSelf();
        // If both icons are active the marker is reported as "boss"; with neither, the icon is
        // null.
        m["icon"] = boss ? Json::Value("boss") : battle ? Json::Value("battle") : Json::Value(nullptr);
        row.push_back(std::move(m));
    }
    return row;
}

Json::Value ResultTexts(const UIResult& screen) {
    Json::Value r;
    r["win"] = screen.isWin;
    r["coinEarn"] = screen.coinEarn;  // already paid when the screen opened
    r["coinBonus"] = screen.coinBonus;
    Json::Value titles = Json::Value::array();
    // Titles are listed by what is active, not chosen by isWin, so a title that disagrees with the
    // outcome, or two at once, shows in the dump.
    for (const GameObject* title : {screen.victoryTitle, screen.defeatTitle})
        if (title && title->activeInHierarchy())
            titles.push_back(TextOf(title->GetComponentInChildren<Text>()));
    r["titles"] = std::move(titles);
    r["textCoinEarn"] = TextOf(screen.textCoinEarn);
    r["textCoinClaim"] = TextOf(screen.textCoinClaim);
    r["textLvComplete"] = TextOf(screen.textLvComplete);
    // The text above is reported even while its label is hidden; this flag tells whether it is on
    // screen.
    r["lvCompleteShown"] = screen.textLvComplete && screen.textLvComplete->gameObject->activeInHierarchy();
    Json::Value shown = SimButtons::Shown();
    r["claim"] = shown["claim"];
    r["noThanks"] = shown["noThanks"];
    return r;
}
}  // namespace

Json::Value SimState::TutorialState() {
    Json::Value t;
    // This step comes from the store and the next one from the live tutorial, so the two can
    // differ. Either is 0 when its source is absent.
    t["storedStep"] = PlayerPrefs::GetInt(GameDefine::tutorial_step, 0);
    const Tutorial* tutorial = Tutorial::instance;
    t["tutorialStep"] = tutorial ? tutorial->tutorialStep : 0;
    Json::Value shown = Json::Value::array();
    if (tutorial) {
        const std::pair<const char*, const GameObject*> parts[] = {
            {"blockBG", tutorial->blockBG},     {"handStep1", tutorial->handStep1},
            {"handStep2", tutorial->handStep2}, {"tutStep1", tutorial->tutStep1},
            {"tutStep2", tutorial->tutStep2},   {"touchCatcher", tutorial->touchCatcher}};
        // A part that is null or inactive is left out of the list, and without a tutorial the list
        // stays empty.
        for (const auto& [name, go] : parts)
            if (go && go->activeInHierarchy()) shown.push_back(name);
    }
    t["shown"] = std::move(shown);
    Json::Value shop = Json::Value::array();
    const Json::Value buttons = SimButtons::Shown();
    // Each of these names must be present in `buttons` as a boolean, since it is read as one
    // without a check.
    for (const char* name : {"buyDinoCoin", "buyDinoAds", "buyCharCoin", "buyCharAds"})
        if (buttons[name].get<bool>()) shop.push_back(name);
    t["shopButtons"] = std::move(shop);
    return t;
}

double SimState::Seconds() {
    // Time is counted in frames, not read from a clock: 125 frames at 50 per second are 2.5 s. The
    // cast keeps the fraction, which an integer division would drop.
    return static_cast<double>(Time::frameCount) / SimGame::kFramesPerSecond;
}

// Writes into the caller's object, so other members stay and members with these names are
// replaced.
void SimState::AddLevel(Json::Value& out) {
    const BattleManager& bm = *BattleManager::instance;
    const UIController& ui = *UIController::instance;
    out["phase"] = PhaseName();
    out["lv"] = bm.lv;
    out["caption"] = TextOf(ui.lv);
    out["coin"] = GlobalConfig::instance->GetCoin();
    out["allies"] = bm.liObjAlly.size();
    out["enemies"] = bm.liObjEnemy.size();
    out["popups"] = SimButtons::Popups();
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
    // The stored level stands next to the battle's own, as the stored coins and prices do further
    // down next to those the battle and the screen hold.
    s["storedLv"] = config.GetLv();
    s["levels"] = RemoteConfig::instance ? RemoteConfig::instance->configLvDesign.liLvData.size() : 0;
    s["caption"] = TextOf(ui.lv);
    s["coin"] = config.GetCoin();
    s["shownCoin"] = bm.Coin();
    s["coinText"] = TextOf(ui.textCoin);
    s["dinoPriceText"] = TextOf(ui.textDinoPrice);
    s["charPriceText"] = TextOf(ui.textCharPrice);
    s["progress"] = Markers(ui);
    s["coinEarn"] = bm.coinEarn;
    s["dinoPrice"] = ui.dinoPrice;
    s["charPrice"] = ui.charPrice;
    s["storedDinoPrice"] = config.GetDinoPrice();
    s["storedCharPrice"] = config.GetCharPrice();
    // Computed from the battle's level here, not read from the screen.
    s["atkPrice"] = Util::GetAtkPrice(bm.lv);
    Json::Value allies = Json::Value::array(), enemies = Json::Value::array();
    // The units are dereferenced without a test, so neither list may hold a null.
    for (const BattleObj* u : bm.liObjAlly) allies.push_back(Unit(*u));
    for (const BattleObj* u : bm.liObjEnemy) enemies.push_back(Unit(*u));
    s["allies"] = std::move(allies);
    s["enemies"] = std::move(enemies);
    // When no board has been saved this is empty text.
    s["savedBoard"] = PlayerPrefs::GetString(GameDefine::ally_data, "");
    s["resultScreenOpens"] = ResultScreenOpens();
    // ResultScreenOpen is true only with a non-null uiResult, which makes the dereference valid. A
    // closed screen gives null, not stale texts.
    s["resultScreen"] = ResultScreenOpen() ? ResultTexts(*ui.uiResult) : Json::Value(nullptr);
    s["popups"] = SimButtons::Popups();
    s["buttons"] = SimButtons::Shown();
    s["covered"] = SimButtons::Covered();
    Json::Value cards = Json::Value::array();
    for (const Card& card : ui.newCardsShown) {
        Json::Value c;
        c["kind"] = Util::TypeName(card.type);
        c["id"] = card.id;
        c["name"] = card.name;
        cards.push_back(std::move(c));
    }
    s["newCardPopups"] = std::move(cards);
    s["tutorial"] = TutorialState();
    s["time"] = Seconds();
    return s;
}
