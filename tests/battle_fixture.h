// A small battle scene built in the test, and the helpers that drive a battle through the
// real paths (pointer events through the camera, the fight button, the frame loop).
//
// BattleDriver works on whatever scene holds the BattleManager (this fixture's or the game's
// own), so content and tool tests can reuse it; BattleTestScene builds the small scene:
//   - 15 ally slots (rows 0-4, 5-9, 10-14 along z, 2 units apart) and 15 enemy slots mirrored
//     across z = 0; the origin lies outside every ally slot;
//   - the layer-8 board collider under the ally slots, on the grid object (hidden in battle);
//   - a camera looking down at the board from the ally side;
//   - unit templates for every pool name with colliders, aim points, hp bars, three body
//     materials and animators whose "Attack" clips raise the "Attack" event;
//   - bullets, "DropMoney" labels, "merge_vfx" and "summon_vfx".
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleEvent.h"
#include "battle/BattleManager.h"
#include "battle/BattleObj.h"
#include "battle/Bullet.h"
#include "battle/Character.h"
#include "battle/DinoEvent.h"
#include "battle/Dinosaur.h"
#include "battle/DropMoney.h"
#include "battle/WeaponEvent.h"
#include "content/BattleScene.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/MeshRenderer.h"
#include "engine/ObjectPool.h"
#include "engine/SceneManager.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "mobkit/AdsManager.h"
#include "prefs_test_util.h"
#include "progress/GameDefine.h"
#include "progress/GlobalConfig.h"
#include "records/ConfigLvDesign.h"
#include "records/RemoteConfig.h"
#include "screens/CamFollow.h"
#include "screens/SoundManager.h"
#include "screens/Tutorial.h"
#include "screens/UIController.h"

namespace battle_test {

constexpr float kFrame = 0.02f;  // one fixed step per frame

inline BObjData Dino(int lv, int slot) {
    return {"DINOSAUR", lv, slot};
}
inline BObjData Char(int lv, int slot) {
    return {"CHARACTER", lv, slot};
}

inline LvData Level(std::vector<BObjData> allies, std::vector<BObjData> enemies, int lvInfo = 1) {
    LvData l;
    l.liAOData = std::move(allies);
    l.liEOData = std::move(enemies);
    l.lvInfo = lvInfo;
    return l;
}

// Hears every clip a headless run plays, in order.
class RecordingAudio : public IAudioDevice {
public:
    RecordingAudio() : previous_(Audio::device()) { Audio::SetDevice(this); }
    ~RecordingAudio() override { Audio::SetDevice(previous_); }
    RecordingAudio(const RecordingAudio&) = delete;
    RecordingAudio& operator=(const RecordingAudio&) = delete;
    void PlayOneShot(const AudioClip& clip, float /*volume*/) override { played.push_back(clip.name); }
    int Count(const std::string& name) const {
        int n = 0;
        for (const std::string& p : played) n += p == name ? 1 : 0;
        return n;
    }
    std::vector<std::string> played;

private:
    IAudioDevice* previous_ = nullptr;
};

// Drives a battle scene through the paths the player and the frame loop use.
class BattleDriver {
public:
    static BattleManager& bm() { return *BattleManager::instance; }

    static void Frames(int n, float dt = kFrame) {
        for (int i = 0; i < n; ++i) Engine::Tick(dt);
    }
    static void Seconds(float s, float dt = kFrame) { Frames(static_cast<int>(s / dt + 0.5f), dt); }
    // Runs frames until `done` holds; false when it did not within `maxSeconds`.
    static bool RunUntil(const std::function<bool()>& done, float maxSeconds = 120, float dt = kFrame) {
        for (float t = 0; t < maxSeconds; t += dt) {
            if (done()) return true;
            Engine::Tick(dt);
        }
        return done();
    }

    static Vec2 ScreenOf(Vec3 world) {
        Vec3 s = bm().cam->WorldToScreenPoint(world);
        return {s.x, s.y};
    }
    static Vec3 SlotPos(int slot) { return bm().liAllyPos[static_cast<size_t>(slot)]->position(); }
    static BattleObj* On(int slot) { return bm().liAllyPosObj[static_cast<size_t>(slot)]; }

    // One pointer event at the screen point of a board point, then one frame.
    static void Pointer(Input::EventType type, Vec3 boardPoint) {
        Vec2 p = ScreenOf(boardPoint);
        Input::QueuePointer(type, p.x, p.y);
        Engine::Tick(kFrame);
    }
    static void PointerAtScreen(Input::EventType type, Vec2 p) {
        Input::QueuePointer(type, p.x, p.y);
        Engine::Tick(kFrame);
    }
    // Press on one board point, drag in a few moves to another, release there.
    static void Drag(Vec3 from, Vec3 to, int moves = 3) {
        Pointer(Input::EventType::Down, from);
        for (int i = 1; i <= moves; ++i)
            Pointer(Input::EventType::Move,
                    Vec3::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moves)));
        Pointer(Input::EventType::Up, to);
    }
    static void DragSlot(int from, int to) { Drag(SlotPos(from), SlotPos(to)); }

    static void Fight() { UIController::instance->OnClickFight(); }
    static bool ResultShown(int count = 1) { return UIController::instance->resultShowCount >= count; }

    static int CountAlive(const std::vector<BattleObj*>& units) {
        int n = 0;
        for (const BattleObj* u : units) n += u->isDie ? 0 : 1;
        return n;
    }
    static int32_t HpOf(const BattleObj* u) { return static_cast<const CombatUnit*>(u)->Hp(); }
    static std::string SavedBoard() { return PlayerPrefs::GetString(GameDefine::ally_data, ""); }
};

// The small scene. Tests change the public fields before Build().
class BattleTestScene {
public:
    ConfigLvDesign design;
    int storedLevel = 0;
    float dinoAtkRange = 1.5f;
    float bulletColAtk = 0.3f;
    float dinoAttackEventTime = 0.3f;  // seconds into the 0.8 s "Attack" clip
    float charAttackLength = 0.6f;     // looping "Attack" clip, one shot per loop
    float charAttackEventTime = 0.3f;
    // Catalogue of level n: hp = cardHp * n, atk = cardAtk * n.
    int32_t dinoCardHp = 30, dinoCardAtk = 6;
    int32_t charCardHp = 20, charCardAtk = 4;

    RemoteConfig* rc = nullptr;
    GlobalConfig* gc = nullptr;
    BattleManager* bm = nullptr;
    BattleEvent* input = nullptr;
    UIController* ui = nullptr;
    Tutorial* tutorial = nullptr;
    SoundManager* sound = nullptr;
    CamFollow* camFollow = nullptr;
    Camera* cam = nullptr;
    ParticleSystem* confetti = nullptr;
    GameObject* grid = nullptr;
    Transform* worldCanvas = nullptr;
    Transform* cube = nullptr;
    Transform* pointSelect = nullptr;
    std::shared_ptr<AudioClip> victoryClip, defeatClip, buttonClip;

    static constexpr float kSlotStep = 2;
    // Ally slot i: column i % 5 at x = -4..4, row i / 5 at z = -7, -5, -3 (row 10-14 nearest the
    // enemy). Enemy slot i mirrors it across z = 0.
    static Vec3 AllyPos(int i) { return {(i % 5 - 2) * kSlotStep, 0, -7 + (i / 5) * kSlotStep}; }
    static Vec3 EnemyPos(int i) {
        Vec3 a = AllyPos(i);
        return {a.x, 0, -a.z};
    }

    // Builds the tunables holder (loaded, with `design`), the progress store, the HUD pieces
    // and the battle; runs the first frame (the battle lays out the stored level).
    void Build() {
        Random::InitState(1234);
        Screen::Set(1080, 1920, 440);
        Audio::ResetStats();
        PlayerPrefs::SetInt("lv", storedLevel);
        RegisterTemplates();

        Engine::BeginBuild();
        rc = GameObject::Create("RemoteConfig")->AddComponent<RemoteConfig>();
        rc->enableRemoteSync = false;
        Engine::EndBuild();
        // Loading ends 0.1 s after the first frame; the battle reads the design afterwards.
        BattleDriver::Frames(8);
        rc->configLvDesign = design;

        Engine::BeginBuild();
        gc = GameObject::Create("GlobalConfig")->AddComponent<GlobalConfig>();
        for (int lv = 1; lv <= 10; ++lv) {
            gc->liDinoCard.push_back(
                MakeCard(lv, CharacterType::DINOSAUR, dinoCardHp * lv, dinoCardAtk * lv));
            gc->liCharCard.push_back(
                MakeCard(lv, CharacterType::CHARACTER, charCardHp * lv, charCardAtk * lv));
        }
        gc->spHpAlly = Sprite::Solid("hp_ally", Color::Hex(0x33cc55));
        gc->spHpEnemy = Sprite::Solid("hp_enemy", Color::Hex(0xdd3333));

        GameObject* soundObj = GameObject::Create("SoundManager");
        sound = soundObj->AddComponent<SoundManager>();
        sound->audioSource = soundObj->AddComponent<AudioSource>();
        victoryClip = Clip("victory");
        defeatClip = Clip("defeat");
        buttonClip = Clip("button");
        sound->victorySound = victoryClip;
        sound->defeatSound = defeatClip;
        sound->btnSound = buttonClip;

        GameObject* hud = GameObject::Create("HUD");
        ui = hud->AddComponent<UIController>();
        ui->lv = GameObject::Create("lv", &hud->transform)->AddComponent<Text>();
        ui->textCoin = GameObject::Create("textCoin", &hud->transform)->AddComponent<Text>();
        ui->uiPrepare = GameObject::Create("uiPrepare", &hud->transform);
        tutorial = GameObject::Create("Tutorial")->AddComponent<Tutorial>();

        GameObject* ground = GameObject::Create("ground");
        ground->transform.SetLocalPosition({0, 0, -2});
        // Steep enough that the drop ray through a lifted unit stays inside the unit's slot.
        GameObject* camObj = GameObject::Create("Main Camera");
        camObj->transform.SetLocalPosition({0, 20, -10});
        camObj->transform.LookAt({0, 0, -2});
        cam = camObj->AddComponent<Camera>();
        camFollow = camObj->AddComponent<CamFollow>();
        camFollow->ground = &ground->transform;

        grid = GameObject::Create("grid");
        GameObject* board = GameObject::Create("board", &grid->transform);
        board->layer = 8;
        auto* boardCol = board->AddComponent<BoxCollider>();
        // Exactly the 15 ally slots: x -5..5, z -8..-2, top at y = 0.
        boardCol->center = {0, -0.05f, -5};
        boardCol->size = {10, 0.1f, 6};

        GameObject* bmObj = GameObject::Create("BattleManager");
        bm = bmObj->AddComponent<BattleManager>();
        input = bmObj->AddComponent<BattleEvent>();
        bm->cam = cam;
        bm->camFollow = camFollow;
        for (int i = 0; i < 15; ++i) {
            GameObject* a = GameObject::Create("ally" + std::to_string(i));
            a->transform.SetLocalPosition(AllyPos(i));
            bm->liAllyPos.push_back(&a->transform);
            GameObject* e = GameObject::Create("enemy" + std::to_string(i));
            e->transform.SetLocalPosition(EnemyPos(i));
            bm->liEnemyPos.push_back(&e->transform);
        }
        cube = &GameObject::Create("cube")->transform;
        pointSelect = &GameObject::Create("pointSelect")->transform;
        pointSelect->SetLocalPosition({1000, 1000, 1000});
        worldCanvas = &GameObject::Create("worldCanvas")->transform;
        confetti = GameObject::Create("confetti")->AddComponent<ParticleSystem>();
        bm->cube = cube;
        bm->pointSelect = pointSelect;
        bm->grid = grid;
        bm->worldCanvas = worldCanvas;
        bm->confettiEfx = confetti;
        Engine::EndBuild();
        BattleDriver::Frames(1);
    }

    static Card MakeCard(int lv, CharacterType type, int32_t hp, int32_t atk) {
        Card c;
        c.id = lv - 1;
        c.type = type;
        c.name = std::string(type == CharacterType::DINOSAUR ? "Dino " : "Warrior ") + std::to_string(lv);
        c.hp = hp;
        c.atk = atk;
        return c;
    }
    static std::shared_ptr<AudioClip> Clip(const std::string& name) {
        auto c = std::make_shared<AudioClip>();
        c->name = name;
        c->samples.assign(64, 3277);  // a tenth of full scale
        return c;
    }

private:
    // The parts both kinds share: collider, aim point, sounds, body, hp bar, animated model.
    template <class Unit>
    static Unit* MakeUnit(const std::string& name, GameObject*& model) {
        GameObject* root = GameObject::Create(name, nullptr, false);
        Unit* u = root->AddComponent<Unit>();
        u->col = root->AddComponent<BoxCollider>();
        u->col->center = {0, 0.5f, 0};
        u->audioSource = root->AddComponent<AudioSource>();
        u->atkSound = Clip(name + "_atk");
        u->spawnSound = Clip(name + "_spawn");
        u->mergeSound = Clip(name + "_merge");
        GameObject* center = GameObject::Create("center", &root->transform);
        center->transform.SetLocalPosition({0, 0.6f, 0});
        u->center = &center->transform;
        model = GameObject::Create("model", &root->transform);
        u->mesh = model->AddComponent<SkinnedMeshRenderer>();
        u->normal = Material::Make("normal", Color{1, 1, 1});
        u->getDmg = Material::Make("getDmg", Color{1, 1, 1}, 1);
        u->outline = Material::Make("outline", Color{1, 1, 1}, 0, Color{1, 1, 0, 1});
        u->mesh->material = u->normal;
        u->anim = model->AddComponent<Animator>();
        GameObject* hp = GameObject::Create("hp", &root->transform);
        hp->transform.SetLocalPosition({0, 1.4f, 0});
        u->hpObj = hp;
        u->hpBar = GameObject::Create("fill", &hp->transform)->AddComponent<Image>();
        u->hpBar->fillMethod = Image::FillMethod::Horizontal;
        return u;
    }

    void RegisterTemplates() {
        for (int lv = 1; lv <= 10; ++lv) {
            const std::string n = std::to_string(lv);
            ObjectPool::Register(GameDefine::prefix_dino + n, [this, n] {
                GameObject* model = nullptr;
                Dinosaur* d = MakeUnit<Dinosaur>(GameDefine::prefix_dino + n, model);
                d->atkRange = dinoAtkRange;
                d->anim->AddState({"Idle", 1, true, {}});
                d->anim->AddState({"Run", 0.5f, true, {}});
                d->anim->AddState({"Attack", 0.8f, false, {{dinoAttackEventTime, "Attack"}}});
                d->anim->AddState({"Die", 1, false, {}});
                d->anim->AddState({"Victory", 1, true, {}});
                model->AddComponent<DinoEvent>()->dinosaur = d;
                return d->gameObject;
            });
            ObjectPool::Register(GameDefine::prefix_character + n, [this, n] {
                GameObject* model = nullptr;
                Character* c = MakeUnit<Character>(GameDefine::prefix_character + n, model);
                GameObject* hook = GameObject::Create("hook", &model->transform);
                hook->transform.SetLocalPosition({0, 0.8f, 0.4f});
                c->hook = &hook->transform;
                c->anim->AddState({"Idle", 1, true, {}});
                c->anim->AddState({"Attack", charAttackLength, true, {{charAttackEventTime, "Attack"}}});
                c->anim->AddState({"Die", 1, false, {}});
                c->anim->AddState({"Victory", 1, true, {}});
                model->AddComponent<WeaponEvent>()->character = c;
                return c->gameObject;
            });
            ObjectPool::Register(GameDefine::prefix_bullet + n, [this, n] {
                GameObject* b = GameObject::Create(GameDefine::prefix_bullet + n, nullptr, false);
                b->AddComponent<Bullet>()->colAtk = bulletColAtk;
                return b;
            });
        }
        ObjectPool::Register(GameDefine::drop_money, [] {
            GameObject* label = GameObject::Create(GameDefine::drop_money, nullptr, false);
            label->AddComponent<DropMoney>()->money =
                GameObject::Create("text", &label->transform)->AddComponent<Text>();
            return label;
        });
        for (const std::string* efx : {&GameDefine::merge_vfx, &GameDefine::summon_vfx})
            ObjectPool::Register(*efx, [name = *efx] {
                GameObject* e = GameObject::Create(name, nullptr, false);
                e->AddComponent<ParticleSystem>()->playOnEnable = true;
                return e;
            });
    }
};

// Every battle test starts from an empty world and an empty store.
class BattleTest : public ::testing::Test, public BattleDriver {
protected:
    void SetUp() override { Fresh(); }
    // An empty world, store and scene (for each case of a table).
    void Fresh() {
        Engine::Reset();
        prefs.reset();  // the old store goes back first, so the new one replaces it cleanly
        prefs = std::make_unique<ScopedMemoryPrefs>();
        scene = BattleTestScene();
    }
    void TearDown() override {
        Engine::Reset();
        prefs.reset();
    }
    // Builds the scene with one level design (each entry one level) at the stored level.
    BattleTestScene& Build(std::vector<LvData> levels, int storedLevel = 0) {
        scene.design.liLvData = std::move(levels);
        scene.storedLevel = storedLevel;
        scene.Build();
        return scene;
    }
    std::unique_ptr<ScopedMemoryPrefs> prefs;
    BattleTestScene scene;
};

// The game's own scene, as the start-up loads it, on a phone-sized screen and an empty store.
class GameSceneTest : public ::testing::Test, public BattleDriver {
protected:
    explicit GameSceneTest(uint32_t seed, std::function<void()> progress = {})
        : seed_(seed), progress_(std::move(progress)) {}
    void SetUp() override {
        Random::InitState(seed_);
        Screen::Set(1080, 2340, 440);
        Screen::SetSafeArea({0, 0, 1080, 2340});
        Restart(progress_);
    }
    void TearDown() override {
        Engine::Reset();
        prefs.reset();
    }
    // A new world and store; `progress` writes what the player did before, then the scene loads.
    void Restart(const std::function<void()>& progress) {
        TearDown();
        prefs = std::make_unique<ScopedMemoryPrefs>();
        if (progress) progress();
        BattleScene::Register();
        SceneManager::LoadScene(BattleScene::kSceneName);
        Frames(2);
    }
    static UIController& ui() { return *UIController::instance; }
    static Vec2 CentreOf(const GameObject* go) { return go->GetComponent<RectTransform>()->ScreenRect().Center(); }
    static void Tap(Vec2 at) {
        PointerAtScreen(Input::EventType::Down, at);
        PointerAtScreen(Input::EventType::Up, at);
    }
    std::unique_ptr<ScopedMemoryPrefs> prefs;

private:
    uint32_t seed_;
    std::function<void()> progress_;
};

}  // namespace battle_test
