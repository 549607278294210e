// The battle test scene with the game's own result screen and popup templates under its
// router, and an ads manager that stands in for the advertising layer: it rewards a rewarded
// advertisement at once, later, or never, as a test asks.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "battle_fixture.h"
#include "content/PopupBuilders.h"
#include "content/ResultScreenBuilder.h"
#include "engine/ui/Button.h"
#include "mobkit/AdsManager.h"
#include "screens/UIResult.h"

namespace result_test {

using namespace battle_test;

class ScriptedAds : public Mobkit::AdsManager {
public:
    enum class Reward { AtOnce, Later, Never };
    Reward reward = Reward::AtOnce;
    std::vector<std::function<void()>> pending;  // rewards held back (Later)
    std::vector<int32_t> rewardedLevels, interstitialLevels;

    void RequestInterstitialAd(std::function<void()> onReward, std::function<void()> onFail, int32_t level,
                               Mobkit::LevelDifficulty difficulty, const std::string& where) override {
        interstitialLevels.push_back(level);
        EXPECT_EQ(difficulty, Mobkit::LevelDifficulty::Normal);
        EXPECT_EQ(where, "");
        EXPECT_FALSE(onReward);
        EXPECT_FALSE(onFail);
    }
    void ShowRewardedAd(std::function<void()> onReward, std::function<void()> onFail, int32_t level,
                        Mobkit::LevelDifficulty difficulty, const std::string& where, bool isRetry) override {
        rewardedLevels.push_back(level);
        EXPECT_EQ(difficulty, Mobkit::LevelDifficulty::Normal);
        EXPECT_EQ(where, "");
        EXPECT_FALSE(isRetry);
        EXPECT_FALSE(onFail);
        if (reward == Reward::AtOnce)
            onReward();
        else if (reward == Reward::Later)
            pending.push_back(onReward);
    }
    void GrantPending() {
        auto rewards = std::move(pending);
        pending.clear();
        for (auto& r : rewards) r();
    }
};

// One level design of a single weak enemy, so a level lays out quickly and any fight is won.
inline std::vector<LvData> EasyLevels(int count) {
    std::vector<LvData> levels;
    for (int i = 0; i < count; ++i) levels.push_back(Level({Dino(3, 12)}, {Dino(1, 12)}));
    return levels;
}

class ResultTest : public BattleTest {
protected:
    ScriptedAds* ads = nullptr;
    UIResult* screen = nullptr;

    // The scene at `storedLevel`, its router holding the game's result screen.
    void BuildScreen(int storedLevel = 0, int levels = 5) {
        ads = GameObject::Create("[AdsManager]")->AddComponent<ScriptedAds>();
        PopupBuilders::Register();
        Build(EasyLevels(levels), storedLevel);
        screen = ResultScreenBuilder::Build(scene.ui->transform());
        scene.ui->uiResult = screen;
    }
    // The battle just ended with `result` and `coins` dropped; the router opens the screen.
    void OpenResult(GAME_RESULT result, float coins) {
        bm().state = G_STATE::END;
        bm().result = result;
        bm().coinEarn = coins;
        scene.ui->ShowUIResult();
    }
    static float Stored() { return GlobalConfig::instance->GetCoin(); }
    static int32_t StoredLv() { return GlobalConfig::instance->GetLv(); }
    // Puts the arrow at a local z angle (degrees) without turning it.
    void ArrowAt(float localZ) { screen->arrowHook->SetLocalEulerAngles({0, 0, localZ}); }
    float ArrowZ() const { return screen->arrowHook->localEulerAngles().z; }
    // Every live object with a T, e.g. the popups open now.
    template <class T>
    static std::vector<T*> Live() {
        std::vector<T*> all;
        Engine::FindObjectsOfType(all);
        return all;
    }
    static Button* ButtonOf(GameObject* go) { return go->GetComponent<Button>(); }
    bool Shown() const { return screen->gameObject->activeSelf(); }
};

}  // namespace result_test
