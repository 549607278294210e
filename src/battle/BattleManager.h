// Runs the battles of the game scene: lays out a level (ally and enemy line-ups on their
// slots), creates the units from the pools, keeps the lists through which units find each
// other, ends the battle once and shows the result, pays the coins that drop during the
// battle, and moves on to the next level or replays the current one.
//
// The state is public so that the scenario runner and the tests can read it as the game sees it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/AnimationCurve.h"
#include "engine/Camera.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/ParticleSystem.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "progress/Economy.h"
#include "records/AllyData.h"
#include "records/BObjData.h"
#include "records/Enums.h"

class BattleObj;
class BattleCamera;

class BattleManager : public Component {
public:
    static inline BattleManager* instance = nullptr;

    // Scene data.
    Camera* cam = nullptr;
    BattleCamera* camFollow = nullptr;  // the camera framing (battle/BattleScreens.h)
    // Ally slots: three rows of five (0-4, 5-9, 10-14); slot 1 is slot 0's neighbour along x,
    // slot 5 its neighbour along z. The board input derives the slot size from those three.
    std::vector<Transform*> liAllyPos;
    std::vector<Transform*> liEnemyPos;

    // Set by the code. Dead units stay in the unit lists until the board is reset.
    std::vector<BattleObj*> liObjAlly;
    std::vector<BattleObj*> liObjEnemy;
    std::vector<BattleObj*> liAllyPosObj;   // one entry per ally slot: its unit or null
    std::vector<BattleObj*> liEnemyPosObj;  // one entry per ally slot number

    // Scene data.
    Transform* cube = nullptr;  // marker of the last pointer hit
    AnimationCurve curveScale{{{0, 0, 0, 0}, {0.6f, 1.15f, 0, 0}, {1, 1, 0, 0}}};  // pop-in scale
    Transform* pointSelect = nullptr;  // slot highlight of the board input
    GameObject* grid = nullptr;
    Transform* worldCanvas = nullptr;  // parent of the floating coin labels
    ParticleSystem* confettiEfx = nullptr;

    G_STATE state = G_STATE::PREPARE;
    GAME_RESULT result = GAME_RESULT::WIN;
    int32_t lv = 0;  // index into the level design, clamped to it

    float Coin() const { return wallet_.shown; }
    float coinEarn = 0;         // coins dropped during the current battle

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Prepare();
    void NextLevel();
    void ReloadLevel();
    void ResetData();

    void SpawnBattleObj(const BObjData& bObjData, ObjType type);
    BattleObj* SpawnBattleObj(const std::string& charType, int32_t posIndex, ObjType type, int32_t unitLv);
    void SpawnRandomCharacterLv1(int32_t posIndex);
    void SpawnRandomDinoLv1(int32_t posIndex);
    int32_t GetRandomPosIndex();

    void SpawnEfxMerge(Vec3 pos);
    void SpawnEfxSummon(Vec3 pos);
    Routine CSpawnEfxMerge(Vec3 pos);
    Routine CSpawnEfxSummon(Vec3 pos);

    void ActiveObjCol();
    void ActiveBattle();
    void CheckEndGame();
    Routine ShowUIResult();

    void SpawnDropMoney(Vec3 pos, int32_t dmg);
    void UpdateCoin();
    void UpdateCoinUI();
    void CheckShowRate();

    // The coins of one hit: the dearer price / attack price * damage in floats, rounded half
    // to even.
    static float DropCoins(float dinoPrice, float charPrice, float atkPrice, int32_t dmg);
    // Every occupied ally slot in slot order, as the saved board records it.
    AllyData AllyBoard() const;

    // Number of battles ended (and result routines started) in this component's life.
    int32_t endCount() const { return endCount_; }

private:
    void EndBattle(GAME_RESULT outcome, std::vector<BattleObj*>& winners);
    bool UsableRecord(const BObjData& record, ObjType type, size_t index);
    Routine CSpawnEfx(std::string pool, Vec3 pos);
    BattleObj* SpawnBought(const std::string& charType, int32_t posIndex);

    bool layingOut_ = false;  // Prepare places the line-ups: the board is saved once, after
    Economy::Wallet wallet_;  // the shown balance is the stored one plus this battle's drops
    int32_t endCount_ = 0;
    bool ownsBoardSource_ = false;
    struct {
        float coins = 0;
        std::string text;
    } dropText_;  // the last coin label's amount and text
};
