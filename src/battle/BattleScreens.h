// What the battle asks of the screens around it. The HUD and router, the tutorial, the sound
// player and the camera framing sit above the battle (they read its state back), so the battle
// sees them only through these small interfaces: each screen implements its part, and the HUD,
// the tutorial and the sound player register here when they wake and leave when they go. The
// camera framing is scene data (`BattleManager::camFollow`), set by whoever builds the scene.
// A null entry is a screen the scene, or a test, left out.
#pragma once
#include <cstdint>
#include <string>

struct Card;

class BattleHud {
public:
    virtual void ShowPrepare() = 0;  // the preparation HUD: shop, fight button
    virtual void SetLevelCaption(const std::string& caption) = 0;
    virtual void UpdateProgressItem() = 0;
    virtual void UpdateCardPrice() = 0;
    virtual void UpdateBtnSpawnState() = 0;
    virtual void UpdateTextCoin(float coin) = 0;
    virtual void ShowRateUI() = 0;
    virtual void ShowNewCardUI(const Card& card) = 0;
    virtual void ShowUIResult() = 0;
    // The shop's current unit prices, from which a hit's coins are reckoned.
    virtual float DinoPrice() const = 0;
    virtual float CharPrice() const = 0;

protected:
    ~BattleHud() = default;
};

class BattleTutorial {
public:
    virtual void CheckTutorial() = 0;
    virtual int32_t TutorialStep() const = 0;  // the stored step as read at the last check

protected:
    ~BattleTutorial() = default;
};

class BattleSound {
public:
    virtual void PlayVictory() = 0;
    virtual void PlayDefeat() = 0;

protected:
    ~BattleSound() = default;
};

class BattleCamera {
public:
    virtual void ResetPos() = 0;   // back to the preparation framing
    virtual void StartGame() = 0;  // the battle's move

protected:
    ~BattleCamera() = default;
};

struct BattleScreens {
    static inline BattleHud* hud = nullptr;
    static inline BattleTutorial* tutorial = nullptr;
    static inline BattleSound* sound = nullptr;
};
