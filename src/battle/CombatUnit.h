// What the two unit kinds share beyond BattleObj: the animated model, the hp bar, hit points,
// the animation switch and death. Dinosaur and Character differ only in how they fight
// (chase and bite against stand and shoot), so the rest lives here once.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

#include "battle/BattleObj.h"
#include "engine/Animator.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/Graphic.h"

class CombatUnit : public BattleObj {
public:
    // Template data.
    Animator* anim = nullptr;  // its transform is the model that turns toward the target
    GameObject* hpObj = nullptr;
    Image* hpBar = nullptr;  // the hp bar's fill

    void GetAtk(int32_t dmg) override;  // hit flash, then hp - dmg
    void Victory() override;

    int32_t Hp() const { return hp; }
    void SetHp(int32_t v);  // floors at 0; 0 kills; then refreshes the bar
    int32_t DuzHp() const { return duzHp; }
    int32_t AtkDmg() const { return atkDmg; }
    const std::string& CurrState() const { return currState; }

    // Switches at once, from the state's start; playing the running state restarts it.
    void PlayAnim(const std::string& state);
    void UpdateHpBar();
    void Die();

    static inline const std::string state_idle = "Idle";
    static inline const std::string state_atk = "Attack";
    static inline const std::string state_die = "Die";
    static inline const std::string state_victory = "Victory";
    static inline const std::string state_run = "Run";

protected:
    // The common part of Init of both kinds, in their order: stats, hp, side facing, bar,
    // normal body.
    void InitUnit(const BObjDetail& data);
    // Turns the model toward `toward` (a direction) at 5 radians per second of physics time.
    // Most steps ask the question of the step before (a shooter whose target stands still):
    // that answer is checked here, inline in the callers' steps, and only a new question
    // takes the call that works it out.
    void TurnModel(Vec3 toward) {
        if (!anim) return;
        Transform* model = anim->transform();
        const TurnQuestion asked{model->rotation(), toward, kTurnSpeed * Time::deltaTime};
        static_assert(sizeof(TurnQuestion) == 8 * sizeof(float));
        // Bit for bit: -0 and +0, or two NaNs, are not interchangeable inputs to the turn.
        if (!turnMemo_.valid || std::memcmp(&asked, &turnMemo_.asked, sizeof asked) != 0)
            AskTurn(asked);
        if (!turnMemo_.facing) model->SetRotation(turnMemo_.look);
    }
    static constexpr float kTurnSpeed = 5;  // radians per second

    int32_t atkDmg = 1;
    int32_t hp = 0;
    int32_t duzHp = 0;
    std::string currState;

private:
    // The last turn's inputs and outcome. A unit facing a target that stands still asks the
    // same question every step; the same bits in give the same bits out, so the answer is
    // reused without the square roots and divisions behind it.
    struct TurnQuestion {
        Quat rotation;  // the model's world rotation
        Vec3 toward;
        float step = -1;
    };
    struct TurnMemo {
        TurnQuestion asked;   // compared as bytes: eight floats, no padding
        bool facing = false;  // nothing was turned
        Quat look;            // the world rotation set otherwise
        bool valid = false;
    };
    TurnMemo turnMemo_;
    // Works out the facing for a question the memo does not hold, and keeps the answer.
    void AskTurn(const TurnQuestion& asked);
};
