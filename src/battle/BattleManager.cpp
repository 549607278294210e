#include "battle/BattleManager.h"

#include <cmath>

#include "battle/BattleObj.h"
#include "battle/BattleScreens.h"
#include "battle/DropMoney.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/ObjectPool.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "mobkit/AdsManager.h"
#include "progress/Economy.h"
#include "progress/GameDefine.h"
#include "progress/GlobalConfig.h"
#include "progress/Util.h"
#include "records/RemoteConfig.h"

namespace {

bool AnyAlive(const std::vector<BattleObj*>& units) {
    for (const BattleObj* u : units)
        if (!u->isDie) return true;
    return false;
}

const char* SideName(ObjType type) {
    return type == ObjType::ALLY ? "ally" : "enemy";
}

}  // namespace

void BattleManager::Awake() {
    instance = this;
    GlobalConfig::allyBoardSource = [] { return instance->AllyBoard(); };
    ownsBoardSource_ = true;
}

void BattleManager::Start() {
    // The lay-out and the prices it brings are one change.
    PlayerPrefs::Commit([this] {
        Prepare();
        if (BattleHud* hud = BattleScreens::hud) {
            hud->UpdateCardPrice();
            hud->UpdateBtnSpawnState();
        }
    });
    if (BattleScreens::tutorial) BattleScreens::tutorial->CheckTutorial();
    Mobkit::AdsManager::Instance()->ShowBanner();
}

void BattleManager::OnDestroy() {
    if (instance != this) return;
    instance = nullptr;
    // Without a board there is nothing to save; a stale source would save an empty one.
    if (ownsBoardSource_) GlobalConfig::allyBoardSource = nullptr;
}

void BattleManager::Prepare() {
    if (camFollow) camFollow->ResetPos();
    CheckShowRate();
    UpdateCoin();
    coinEarn = 0;
    if (grid) grid->SetActive(true);
    BattleHud* hud = BattleScreens::hud;
    if (hud) hud->ShowPrepare();

    liObjAlly.clear();
    liObjEnemy.clear();
    liAllyPosObj.assign(liAllyPos.size(), nullptr);
    liEnemyPosObj.assign(liAllyPos.size(), nullptr);

    const std::vector<LvData>& levels = RemoteConfig::instance->configLvDesign.liLvData;
    if (levels.empty()) {
        Debug::LogError("BattleManager: the level design holds no level; nothing laid out");
        lv = 0;
    } else {
        lv = Clamp(GlobalConfig::instance->GetLv(), 0, static_cast<int32_t>(levels.size()) - 1);
        const LvData& level = levels[static_cast<size_t>(lv)];
        std::optional<AllyData> saved;
        const std::vector<BObjData>* allies = &level.liAOData;
        if (allies->empty()) {
            saved = GlobalConfig::instance->LoadAllyData();
            allies = saved ? &saved->liAOData : nullptr;
        }
        // Unit by unit the board would be saved with 1, 2, ... of its units: a kill in between
        // would keep part of the army for good. It is saved once, whole, and only when the
        // level design placed the allies (a board read from the store is already saved).
        layingOut_ = true;
        if (allies)
            for (size_t i = 0; i < allies->size(); ++i)
                if (UsableRecord((*allies)[i], ObjType::ALLY, i)) SpawnBattleObj((*allies)[i], ObjType::ALLY);
        for (size_t i = 0; i < level.liEOData.size(); ++i)
            if (UsableRecord(level.liEOData[i], ObjType::ENEMY, i))
                SpawnBattleObj(level.liEOData[i], ObjType::ENEMY);
        layingOut_ = false;
        if (!level.liAOData.empty()) GlobalConfig::instance->SaveAllyData();
    }

    if (hud) {
        hud->SetLevelCaption("LEVEL " + std::to_string(lv + 1));
        hud->UpdateProgressItem();
    }
}

// A line-up from outside (design or saved board) may name a slot the board does not have, a
// level no template exists for, or a slot twice; such a record is left out, not laid out.
bool BattleManager::UsableRecord(const BObjData& record, ObjType type, size_t index) {
    const size_t slots =
        type == ObjType::ALLY ? liAllyPos.size() : std::min(liEnemyPos.size(), liAllyPos.size());
    const std::vector<BattleObj*>& taken = type == ObjType::ALLY ? liAllyPosObj : liEnemyPosObj;
    std::string reason;
    if (record.posIndex < 0 || static_cast<size_t>(record.posIndex) >= slots)
        reason = "slot " + std::to_string(record.posIndex) + " outside 0.." + std::to_string(slots - 1);
    else if (record.lv < 1 || record.lv > kMaxUnitLv)
        reason = "level " + std::to_string(record.lv) + " outside 1.." + std::to_string(kMaxUnitLv);
    else if (taken[static_cast<size_t>(record.posIndex)])
        reason = "slot " + std::to_string(record.posIndex) + " already taken";
    if (reason.empty()) return true;
    Debug::LogError("BattleManager: level " + std::to_string(lv + 1) + " (index " + std::to_string(lv) +
                    "), " + SideName(type) + " record " + std::to_string(index) + " " + Json::ToText(record) +
                    " skipped: " + reason);
    return false;
}

void BattleManager::NextLevel() {
    // The new level, its board and the prices that catch up are one change.
    PlayerPrefs::Commit([this] {
        GlobalConfig::instance->IncreaseLv();
        ResetData();
        Prepare();
        if (BattleHud* hud = BattleScreens::hud) {
            hud->UpdateCardPrice();
            hud->UpdateBtnSpawnState();
        }
    });
    if (BattleScreens::tutorial) BattleScreens::tutorial->CheckTutorial();
}

void BattleManager::ReloadLevel() {
    PlayerPrefs::Commit([this] {
        ResetData();
        Prepare();
    });
    if (BattleScreens::hud) BattleScreens::hud->UpdateBtnSpawnState();
    if (BattleScreens::tutorial) BattleScreens::tutorial->CheckTutorial();
}

void BattleManager::ResetData() {
    for (BattleObj* u : liObjAlly) ObjectPool::Despawn(u->gameObject);
    for (BattleObj* u : liObjEnemy) ObjectPool::Despawn(u->gameObject);
    state = G_STATE::PREPARE;
}

void BattleManager::SpawnBattleObj(const BObjData& bObjData, ObjType type) {
    SpawnBattleObj(bObjData.type, bObjData.posIndex, type, bObjData.lv);
}

BattleObj* BattleManager::SpawnBattleObj(const std::string& charType, int32_t posIndex, ObjType type,
                                         int32_t unitLv) {
    const std::vector<Transform*>& slots = type == ObjType::ENEMY ? liEnemyPos : liAllyPos;
    std::vector<BattleObj*>& slotObjs = type == ObjType::ENEMY ? liEnemyPosObj : liAllyPosObj;
    if (posIndex < 0 || static_cast<size_t>(posIndex) >= slots.size() ||
        static_cast<size_t>(posIndex) >= slotObjs.size()) {
        Debug::LogError("BattleManager: no " + std::string(SideName(type)) + " slot " +
                        std::to_string(posIndex) + "; unit not created");
        return nullptr;
    }
    GameObject* obj =
        ObjectPool::Spawn(Util::GetPrefixByType(charType) + std::to_string(unitLv), Vec3::Zero());
    if (!obj) return nullptr;
    obj->SetActive(true);
    obj->transform.SetPosition(slots[static_cast<size_t>(posIndex)]->position());
    obj->transform.SetRotation(Quat::Identity());

    const GlobalConfig& config = *GlobalConfig::instance;
    // Both catalogues hold one card per level; the dinosaur one bounds the index for both.
    const int32_t cardIndex = Clamp(unitLv - 1, 0, static_cast<int32_t>(config.liDinoCard.size()) - 1);
    const CharacterType kind = Util::ConvertCharacterType(charType);
    const Card& card = (kind == CharacterType::DINOSAUR ? config.liDinoCard
                                                        : config.liCharCard)[static_cast<size_t>(cardIndex)];
    BObjDetail detail{card.hp, card.atk, type, kind, posIndex, unitLv};

    BattleObj* unit = obj->GetComponent<BattleObj>();
    unit->Init(detail);
    slotObjs[static_cast<size_t>(posIndex)] = unit;
    (type == ObjType::ENEMY ? liObjEnemy : liObjAlly).push_back(unit);
    // Units don't push each other while the board is being arranged.
    if (unit->col) unit->col->isTrigger = true;
    if (type == ObjType::ALLY && !layingOut_) GlobalConfig::instance->SaveAllyData();
    return unit;
}

BattleObj* BattleManager::SpawnBought(const std::string& charType, int32_t posIndex) {
    if (posIndex == -1) return nullptr;
    BattleObj* unit = SpawnBattleObj(charType, posIndex, ObjType::ALLY, 1);
    if (!unit) return nullptr;
    unit->StartCoroutine(unit->CDoScale());
    StartCoroutine(CSpawnEfxSummon(unit->transform()->position() + Vec3{0, 0.7f, 0} + Vec3{0, 0, -0.5f}));
    unit->PlaySpawnSound();
    return unit;
}

void BattleManager::SpawnRandomCharacterLv1(int32_t posIndex) {
    SpawnBought(Util::TypeName(CharacterType::CHARACTER), posIndex);
}

void BattleManager::SpawnRandomDinoLv1(int32_t posIndex) {
    SpawnBought(Util::TypeName(CharacterType::DINOSAUR), posIndex);
}

int32_t BattleManager::GetRandomPosIndex() {
    // The front row first (nearest the enemy), then the middle, then the back.
    for (int32_t rowStart : {10, 5, 0}) {
        int32_t empty[5];
        int32_t count = 0;
        for (int32_t i = rowStart; i < rowStart + 5; ++i)
            if (static_cast<size_t>(i) < liAllyPosObj.size() && !liAllyPosObj[static_cast<size_t>(i)])
                empty[count++] = i;
        if (count > 0) return empty[Random::Range(0, count)];
    }
    return -1;
}

void BattleManager::SpawnEfxMerge(Vec3 pos) {
    StartCoroutine(CSpawnEfxMerge(pos));
}

void BattleManager::SpawnEfxSummon(Vec3 pos) {
    StartCoroutine(CSpawnEfxSummon(pos));
}

Routine BattleManager::CSpawnEfxMerge(Vec3 pos) {
    return CSpawnEfx(GameDefine::merge_vfx, pos);
}

Routine BattleManager::CSpawnEfxSummon(Vec3 pos) {
    return CSpawnEfx(GameDefine::summon_vfx, pos);
}

Routine BattleManager::CSpawnEfx(std::string pool, Vec3 pos) {
    GameObject* efx = ObjectPool::Spawn(pool, pos);
    co_await Seconds{3};
    if (efx) ObjectPool::Despawn(efx);
}

void BattleManager::ActiveObjCol() {
    for (BattleObj* u : liObjAlly)
        if (u->col) u->col->isTrigger = false;
    for (BattleObj* u : liObjEnemy)
        if (u->col) u->col->isTrigger = false;
}

void BattleManager::ActiveBattle() {
    for (BattleObj* u : liObjAlly) u->ActiveBattle();
    for (BattleObj* u : liObjEnemy) u->ActiveBattle();
    if (camFollow) camFollow->StartGame();
    // A side with nobody on it has already lost: no death would ever come to end the fight.
    CheckEndGame();
}

void BattleManager::CheckEndGame() {
    // The first end decides: a bullet still in flight, or the last units of both sides dying
    // one after the other, must not end the battle again, open a second result or pay twice.
    if (state != G_STATE::BATTLE) return;
    if (!AnyAlive(liObjAlly))
        EndBattle(GAME_RESULT::LOSE, liObjEnemy);
    else if (!AnyAlive(liObjEnemy))
        EndBattle(GAME_RESULT::WIN, liObjAlly);
}

void BattleManager::EndBattle(GAME_RESULT outcome, std::vector<BattleObj*>& winners) {
    state = G_STATE::END;
    result = outcome;
    for (BattleObj* u : winners)
        if (!u->isDie) u->Victory();
    ++endCount_;
    StartCoroutine(ShowUIResult());
}

Routine BattleManager::ShowUIResult() {
    BattleSound* sound = BattleScreens::sound;
    if (result == GAME_RESULT::LOSE) {
        if (sound) sound->PlayDefeat();
    } else {
        if (sound) sound->PlayVictory();
        if (confettiEfx) confettiEfx->Play();
    }
    co_await Seconds{1.5f};
    if (BattleScreens::hud) BattleScreens::hud->ShowUIResult();
}

float BattleManager::DropCoins(float dinoPrice, float charPrice, float atkPrice, int32_t dmg) {
    return Economy::DropCoins(dinoPrice, charPrice, atkPrice, dmg);
}

void BattleManager::SpawnDropMoney(Vec3 pos, int32_t dmg) {
    const BattleHud* hud = BattleScreens::hud;
    const float coins = DropCoins(hud->DinoPrice(), hud->CharPrice(), Util::GetAtkPrice(lv), dmg);
    // The label is only for the eye: tools that never draw keep the coins and skip it.
    GameObject* label = Application::isBatchMode
                            ? nullptr
                            : ObjectPool::Spawn(GameDefine::drop_money, pos,
                                                cam ? cam->transform()->rotation() : Quat::Identity());
    if (label) {
        label->transform.SetParent(worldCanvas, true);
        label->transform.SetLocalScale(Vec3::One());
        if (DropMoney* drop = label->GetComponent<DropMoney>(); drop && drop->money) {
            // Hits of one kind drop the same amount: format it when it changes, not per hit.
            if (!(coins == dropText_.coins) || dropText_.text.empty()) dropText_ = {coins, "$" + Util::ConvertNumber(coins)};
            drop->money->text = dropText_.text;
            drop->amount = coins;
        }
        label->SetActive(true);
    }
    wallet_.Drop(coins);
    coinEarn += coins;
    UpdateCoinUI();
}

void BattleManager::UpdateCoin() {
    wallet_.Reload(GlobalConfig::instance->GetCoin());
    UpdateCoinUI();
}

void BattleManager::UpdateCoinUI() {
    if (BattleScreens::hud) BattleScreens::hud->UpdateTextCoin(wallet_.shown);
}

void BattleManager::CheckShowRate() {
    if (GlobalConfig::instance->GetLv() >= RemoteConfig::instance->LvShowRate &&
        PlayerPrefs::GetInt(GameDefine::is_show_rate, 0) == 0 && BattleScreens::hud)
        BattleScreens::hud->ShowRateUI();
}

AllyData BattleManager::AllyBoard() const {
    AllyData board;
    for (size_t i = 0; i < liAllyPosObj.size(); ++i)
        if (const BattleObj* u = liAllyPosObj[i])
            board.liAOData.push_back(GlobalConfig::SavedUnit(u->detail, static_cast<int32_t>(i)));
    return board;
}
