// The battle test scene with the HUD's shop and router widgets wired onto its UIController,
// an advertisement manager that rewards when the test says so, and popup templates that count
// their copies.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "engine/Resources.h"
#include "engine/Tween.h"
#include "mobkit/AdsManager.h"
#include "screens/ICardPopup.h"
#include "screens/ProgressItem.h"
#include "screens/UIResult.h"

namespace hud_test {

using namespace battle_test;

// Stands in for the ads manager: keeps every rewarded request, so a test can deliver the
// reward later (after the board has changed) or never.
class LaterAds : public Mobkit::AdsManager {
public:
    struct Request {
        std::function<void()> onReward, onFail;
        int32_t level = 0;
        Mobkit::LevelDifficulty difficulty = Mobkit::LevelDifficulty::Easy;
        std::string where;
        bool isRetry = true;
    };
    std::vector<Request> rewarded;

    void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onFail, int32_t level,
                        Mobkit::LevelDifficulty difficulty, const std::string& where, bool isRetry) override {
        rewarded.push_back({std::move(onReward), std::move(onFail), level, difficulty, where, isRetry});
    }
    void Reward(size_t i) {
        if (rewarded[i].onReward) rewarded[i].onReward();
    }
};

// A popup as the templates make them: it closes by destroying its own object.
class TestPopup : public Component, public ICardPopup {
public:
    void Init(const Card& c) override { cards.push_back(c); }
    void Close() { GameObject::Destroy(gameObject); }
    std::vector<Card> cards;
};

// Registers a popup template under "Prefabs/" + name for one test and takes it away after.
class ScopedPopupTemplate {
public:
    explicit ScopedPopupTemplate(std::string name) : path_(GameDefine::templatePath + name) {
        Resources::RegisterTemplate(path_, [this, name](Transform* parent) {
            ++made;
            GameObject* go = GameObject::Create(name, parent, false);
            go->transform.SetLocalPosition({0, 12, 0});
            go->AddComponent<TestPopup>();
            return go;
        });
    }
    ~ScopedPopupTemplate() { Resources::UnregisterTemplate(path_); }
    ScopedPopupTemplate(const ScopedPopupTemplate&) = delete;
    ScopedPopupTemplate& operator=(const ScopedPopupTemplate&) = delete;
    int made = 0;

private:
    std::string path_;
};

// The HUD's copies of a popup: the router's children carrying TestPopup, in creation order.
inline std::vector<TestPopup*> Popups(const UIController& ui) {
    std::vector<TestPopup*> out;
    for (Transform* c : ui.transform()->children())
        if (auto* p = c->gameObject->GetComponent<TestPopup>(); p && !c->gameObject->isDestroyed())
            out.push_back(p);
    return out;
}

inline GameObject* Widget(const std::string& name, Transform* parent) {
    return GameObject::Create(name, parent);
}

// A board with exactly these slots taken, by level-1 dinosaurs.
inline std::vector<BObjData> Taken(std::initializer_list<int> slots) {
    std::vector<BObjData> board(slots.size());
    std::transform(slots.begin(), slots.end(), board.begin(), [](int slot) { return Dino(1, slot); });
    return board;
}

// The shop and router widgets the scene data would give the HUD.
inline void WireHud(UIController& ui, int markers = 10) {
    Transform* hud = ui.transform();
    ui.textDinoPrice = Widget("textDinoPrice", hud)->AddComponent<Text>();
    ui.textCharPrice = Widget("textCharPrice", hud)->AddComponent<Text>();
    ui.btnFight = Widget("btnFight", hud);
    ui.btnSpawnCharCoin = Widget("btnSpawnCharCoin", hud);
    ui.btnSpawnCharAds = Widget("btnSpawnCharAds", hud);
    ui.btnSpawnDinoCoin = Widget("btnSpawnDinoCoin", hud);
    ui.btnSpawnDinoAds = Widget("btnSpawnDinoAds", hud);
    ui.cardIcon = &Widget("cardIcon", hud)->transform;
    ui.settingIcon = &Widget("settingIcon", hud)->transform;
    for (int i = 0; i < markers; ++i) {
        GameObject* m = Widget("marker" + std::to_string(i), hud);
        auto* item = m->AddComponent<ProgressItem>();
        item->image = Widget("image", &m->transform)->AddComponent<Image>();
        item->battleIcon = Widget("battleIcon", &m->transform);
        item->bossIcon = Widget("bossIcon", &m->transform);
        ui.liProgressItem.push_back(item);
    }
}

// A result screen with every reference it needs, inactive as the scene starts it.
inline UIResult* WireResult(UIController& ui) {
    GameObject* go = GameObject::Create("uiResult", ui.transform());
    auto* r = go->AddComponent<UIResult>();
    r->victoryTitle = Widget("victoryTitle", &go->transform);
    r->defeatTitle = Widget("defeatTitle", &go->transform);
    r->textCoinEarn = Widget("textCoinEarn", &go->transform)->AddComponent<Text>();
    r->arrowHook = &Widget("arrowHook", &go->transform)->transform;
    r->textCoinClaim = Widget("textCoinClaim", &go->transform)->AddComponent<Text>();
    r->btnNoThank = &Widget("btnNoThank", &go->transform)->transform;
    r->btnClaim = Widget("btnClaim", &go->transform);
    r->btnNoThanks = r->btnNoThank->gameObject;
    r->textLvComplete = Widget("textLvComplete", &go->transform)->AddComponent<Text>();
    r->liXBonus = {{0, 2}};
    go->SetActive(false);
    ui.uiResult = r;
    return r;
}

// The four purchase buttons' visibility, in the order dino coin, dino ad, character coin,
// character ad.
struct Shown {
    bool dinoCoin, dinoAds, charCoin, charAds;
    bool operator==(const Shown& o) const {
        return dinoCoin == o.dinoCoin && dinoAds == o.dinoAds && charCoin == o.charCoin &&
               charAds == o.charAds;
    }
};
inline std::ostream& operator<<(std::ostream& os, const Shown& s) {
    return os << "{dinoCoin " << s.dinoCoin << ", dinoAds " << s.dinoAds << ", charCoin " << s.charCoin
              << ", charAds " << s.charAds << "}";
}
inline Shown ShownButtons(const UIController& ui) {
    return {ui.btnSpawnDinoCoin->activeSelf(), ui.btnSpawnDinoAds->activeSelf(),
            ui.btnSpawnCharCoin->activeSelf(), ui.btnSpawnCharAds->activeSelf()};
}

// A battle test with the HUD wired and the later-rewarding ads manager in place.
class HudTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        InstallAds();
    }
    // For tables: an empty world with the ads stand-in again.
    void Again() {
        Fresh();
        InstallAds();
    }
    // The rate prompt is left out (it has its own tests): it would open at every lay-out.
    BattleTestScene& BuildHud(std::vector<LvData> levels, int storedLevel = 0) {
        PlayerPrefs::SetInt(GameDefine::is_show_rate, 1);
        Build(std::move(levels), storedLevel);
        WireHud(*scene.ui);
        return scene;
    }
    // A returning player on a level with one enemy and no allies, with exactly this balance
    // and these prices (the start-up catch-up already done).
    BattleTestScene& BuildShopLevel(int storedLevel, float balance, float dinoPrice = 160,
                                    float charPrice = 160, std::vector<BObjData> allies = {}) {
        PlayerPrefs::SetInt(GameDefine::is_first_opened, 1);
        std::vector<LvData> levels(static_cast<size_t>(std::max(storedLevel, 0)) + 1,
                                   Level(std::move(allies), {Dino(1, 0)}));
        BuildHud(std::move(levels), storedLevel);
        SetWallet(balance, dinoPrice, charPrice);
        return scene;
    }
    void SetWallet(float balance, float dinoPrice, float charPrice) {
        PlayerPrefs::SetFloat("coin", balance);
        PlayerPrefs::SetFloat("dinoPrice", dinoPrice);
        PlayerPrefs::SetFloat("charPrice", charPrice);
        scene.ui->dinoPrice = dinoPrice;
        scene.ui->charPrice = charPrice;
    }
    UIController& ui() { return *scene.ui; }
    GlobalConfig& config() { return *GlobalConfig::instance; }
    LaterAds* ads = nullptr;

private:
    void InstallAds() {
        ads = GameObject::Create("[AdsManager]")->AddComponent<LaterAds>();
        ASSERT_EQ(Mobkit::AdsManager::Instance(), ads);
    }
};

}  // namespace hud_test
