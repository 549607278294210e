// A homing bullet: flies to its target's aim point every physics step, in every phase, deals
// the shooter's attack on arrival and looks for the opponent nearest to itself when its target
// dies on the way. Spent bullets go back to their pool ("BulletLv" + shooter level).
#pragma once
#include <cstdint>

#include "engine/Component.h"

class BattleObj;
class Character;

class Bullet : public Component {
public:
    BattleObj* target = nullptr;
    float colAtk = 0.3f;  // template data: hit distance to the aim point

    void Init(BattleObj* newTarget, int32_t damage, bool fromAlly);
    void FixedUpdate() override { MoveToTarget(); }
    void MoveToTarget();
    void FindTarget();

    int32_t Dmg() const { return dmg; }
    bool IsAlly() const { return isAlly; }

private:
    friend class Character;  // fires it by setting the three fields
    void Spend();
    float speed = 20;
    int32_t dmg = 0;
    bool isAlly = false;
};
