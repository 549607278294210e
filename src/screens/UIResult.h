// The result screen: tells the player whether the level was won or lost, pays the battle's
// coins at once and offers a bonus picked by an arrow turning over a dial of multipliers; a
// rewarded advertisement claims it. The router (UIController) opens and closes it.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/ui/Graphic.h"
#include "records/XBonus.h"

class UIResult : public Component {
public:
    // Scene data.
    GameObject* victoryTitle = nullptr;
    GameObject* defeatTitle = nullptr;
    Text* textCoinEarn = nullptr;
    Transform* arrowHook = nullptr;  // pivot of the arrow, turned about its forward axis
    Text* textCoinClaim = nullptr;
    Transform* btnNoThank = nullptr;
    std::vector<XBonus> liXBonus;  // tested in list order: the first match wins
    GameObject* btnClaim = nullptr;
    GameObject* btnNoThanks = nullptr;
    ParticleSystem* efxCollectCoin = nullptr;
    Text* textLvComplete = nullptr;

    // State, public for the scenario runner and the tests. coinBonus and the arrow's angle
    // carry over from one showing to the next.
    bool isClaim = false;
    bool isWin = false;
    float coinEarn = 0;
    float coinBonus = 0;

    // Degrees per second; the arrow only ever turns the negative way.
    static constexpr float kArrowSpeed = -150;
    static constexpr float kRevealSeconds = 0.15f;
    static constexpr float kClaimSeconds = 1;

    void Update() override { RotateArrow(); }

    void Show();
    void RotateArrow();
    void UpdateCoinClaim();
    void OnClickClaim();
    void OnClickNoThank();
    Routine CClaim();
    Routine ShowBtnNoThank();

    // The arrow's local z angle in [0, 360) moved onto the dial's scale (-360, 0].
    static float DialAngle(float localZ);
    // Whether a dial angle lies in a segment's window: 22.5 degrees below its centre, 22 above.
    static bool InWindow(const XBonus& segment, float dialAngle);
    // The first segment whose window holds the angle, or null.
    static const XBonus* FindSegment(const std::vector<XBonus>& segments, float dialAngle);
    // A float in the shortest form that reads back as the same value: 10 -> "10", 2.5 -> "2.5".
    static std::string GeneralNumber(float value);

private:
    void OnClaimRewarded();
    // A reward can arrive after the screen is gone (the ads layer calls back later): the
    // callback checks this token before touching the screen.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    RoutineId revealRoutine_ = 0;
    bool leaving_ = false;  // a claim or a no-thanks press has already moved the game on
    // The amount last written into textCoinClaim and its text: the arrow turns every frame
    // but the bonus under it changes only between windows, so the text is formatted again
    // only when the amount (or someone else's text) changed.
    std::optional<float> shownClaim_;
    std::string shownClaimText_;
};
