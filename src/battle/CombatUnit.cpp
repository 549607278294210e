#include "battle/CombatUnit.h"

#include <cstdint>
#include <cstring>

#include "battle/BattleManager.h"
#include "engine/Time.h"
#include "progress/GlobalConfig.h"

namespace {
constexpr float kHpBarTilt = 47.8f;  // degrees about x, toward the camera
}  // namespace

void CombatUnit::InitUnit(const BObjDetail& data) {
    duzHp = data.hp;
    SetHp(data.hp);
    atkDmg = detail.atk;
    posIndex = detail.posIndex;
    const float yaw = detail.type == ObjType::ALLY ? 0.0f : 180.0f;
    if (anim) anim->transform()->SetLocalRotation(Quat::Identity());
    transform()->SetLocalRotation(Quat::Euler(0, yaw, 0));
    if (hpObj) hpObj->transform.SetLocalRotation(Quat::Euler(kHpBarTilt, yaw, 0));
    currState = state_idle;
    if (hpBar && GlobalConfig::instance)
        hpBar->sprite = detail.type == ObjType::ALLY ? GlobalConfig::instance->spHpAlly
                                                     : GlobalConfig::instance->spHpEnemy;
    if (hpObj) hpObj->SetActive(true);
    SetBodyMaterial(normal);
}

void CombatUnit::GetAtk(int32_t dmg) {
    BattleObj::GetAtk(dmg);
    SetHp(hp - dmg);
}

void CombatUnit::Victory() {
    PlayAnim(state_victory);
}

void CombatUnit::SetHp(int32_t v) {
    hp = v;
    if (v <= 0) {
        hp = 0;
        Die();
    }
    UpdateHpBar();
}

void CombatUnit::PlayAnim(const std::string& state) {
    if (anim) anim->Play(state);
    currState = state;
}

void CombatUnit::UpdateHpBar() {
    if (hpBar) hpBar->fillAmount = static_cast<float>(hp) / static_cast<float>(duzHp);
}

void CombatUnit::Die() {
    if (isDie) return;
    isDie = true;
    PlayAnim(state_die);
    BattleManager::instance->CheckEndGame();
    if (col) col->isTrigger = true;
    if (hpObj) hpObj->SetActive(false);
}

void CombatUnit::AskTurn(const TurnQuestion& asked) {
    // The facing is a function of the world rotation: the same rotation gives the same facing,
    // so the memo compares rotations and works the facing out only when it is asked anew.
    const Vec3 forward = asked.rotation * Vec3::Forward();  // as Transform::forward()
    const Vec3 dir = Vec3::RotateTowards(forward, asked.toward, asked.step, 0);
    // Already facing that way (a shooter whose target stands still): nothing to turn.
    turnMemo_ = {asked, Vec3::Dot(dir, forward) >= 1 - 1e-7f, Quat{}, true};
    if (!turnMemo_.facing) turnMemo_.look = Quat::LookRotation(dir);
}
