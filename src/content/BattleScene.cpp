#include "content/BattleScene.h"

#include <string>
#include <vector>

#include "battle/BattleEvent.h"
#include "battle/BattleManager.h"
#include "content/CardCatalog.h"
#include "content/ContentSprites.h"
#include "content/DevShortcuts.h"
#include "content/EffectTemplates.h"
#include "content/FoundationScene.h"
#include "content/HudBuilder.h"
#include "content/PopupBuilders.h"
#include "content/ResultScreenBuilder.h"
#include "content/SceneTunables.h"
#include "content/SlotGrid.h"
#include "content/SlotLayout.h"
#include "content/SoundBank.h"
#include "content/TutorialBuilder.h"
#include "content/UnitTemplates.h"
#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/MeshRenderer.h"
#include "engine/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progress/GlobalConfig.h"
#include "records/RemoteConfig.h"
#include "screens/CamFollow.h"
#include "screens/MusicPlayer.h"
#include "screens/SoundManager.h"
#include "screens/Tutorial.h"
#include "screens/UIController.h"

namespace {
// The start-up scene owns the tunables holder. Until it exists, the game scene opened first
// brings a local one (no remote sync) so that the battle always finds a level design.
void EnsureTunables() {
    if (RemoteConfig::instance) return;
    GameObject* go = GameObject::Create("RemoteConfig");
    auto* rc = go->AddComponent<RemoteConfig>();
    rc->enableRemoteSync = false;
    SceneTunables::Apply(*rc);
    rc->LoadConfigLvDesign();
    SceneManager::DontDestroyOnLoad(go);
}

// Units stand on the tiles (0.1 high), and the highlight, placed 0.03 above a slot, shows on them.
constexpr float kTileTop = 0.1f;

std::vector<Transform*> Slots(const char* name, Transform* parent, Vec3 (*position)(int)) {
    GameObject* root = GameObject::Create(name, parent);
    std::vector<Transform*> slots;
    for (int i = 0; i < SlotLayout::kSlots; ++i) {
        GameObject* s = GameObject::Create(std::string(name) + std::to_string(i), &root->transform);
        s->transform.localPosition = position(i) + Vec3{0, kTileTop, 0};
        slots.push_back(&s->transform);
    }
    return slots;
}

GlobalConfig* BuildProgress() {
    auto* gc = GameObject::Create("GlobalConfig")->AddComponent<GlobalConfig>();
    gc->spHpAlly = ContentSprites::HpAlly();
    gc->spHpEnemy = ContentSprites::HpEnemy();
    gc->liDinoCard = CardCatalog::Dinos();
    gc->liCharCard = CardCatalog::Characters();
    return gc;
}

void BuildSound() {
    GameObject* go = GameObject::Create("SoundManager");
    auto* sm = go->AddComponent<SoundManager>();
    sm->audioSource = go->AddComponent<AudioSource>();
    sm->btnSound = SoundBank::Button();
    sm->coinSound = SoundBank::Coin();
    sm->victorySound = SoundBank::Victory();
    sm->defeatSound = SoundBank::Defeat();
    auto* music = go->AddComponent<MusicPlayer>();
    music->prepareLoop = SoundBank::PrepareMusic;
    music->battleLoop = SoundBank::BattleMusic;
}

// The developer panel (free units, "next" after a battle) only with the launch setting
// "dev-shortcuts" at 1 (--dev-shortcuts); players get the HUD alone.
UIController* BuildHud() {
    UIController* ui = HudBuilder::Build();
    ui->uiResult = ResultScreenBuilder::Build(ui->transform());
    if (Application::GetSetting("dev-shortcuts", "0") == "1")
        DevShortcuts::Build(ui->transform(), &ui->uiPrepare->transform);
    return ui;
}
}  // namespace

void BattleScene::RegisterPools() {
    UnitTemplates::Register();
    EffectTemplates::Register();
}

void BattleScene::Register() {
    RegisterPools();
    PopupBuilders::Register();
    SceneManager::Register(kSceneName, Build);
}

void BattleScene::Build() {
    EnsureTunables();
    Camera* cam = FoundationScene::BuildEnvironment();
    FoundationScene::Board board = FoundationScene::BuildBoard();

    // The camera frames the board on the point it looks at. Its place here is the 16:9 framing;
    // taller phones back it away along its line of sight (CamFollow), which brings a
    // 540 x 1170 phone back to the foundation's framing.
    GameObject* ground = GameObject::Create("CamGround", &board.root->transform);
    ground->transform.localPosition = {0, 0, -0.6f};
    constexpr float kFoundationAspect = 1170.0f / 540.0f, kSceneAspect = 16.0f / 9.0f;
    const Vec3 g = ground->transform.position(), c = cam->transform()->position();
    cam->transform()->SetPosition(g + (c - g) * (kSceneAspect / kFoundationAspect));
    auto* follow = cam->gameObject->AddComponent<CamFollow>();
    follow->ground = &ground->transform;

    BuildProgress();
    BuildSound();
    auto* tutorial = GameObject::Create("Tutorial")->AddComponent<Tutorial>();
    UIController* ui = BuildHud();
    TutorialBuilder::Build(*tutorial, *ui);

    GameObject* battle = GameObject::Create("BattleManager");
    auto* bm = battle->AddComponent<BattleManager>();
    battle->AddComponent<BattleEvent>();
    bm->cam = cam;
    bm->camFollow = follow;
    bm->liAllyPos = Slots("AllyPos", &board.root->transform, SlotLayout::AllyPosition);
    bm->liEnemyPos = Slots("EnemyPos", &board.root->transform, SlotLayout::EnemyPosition);
    bm->cube = &GameObject::Create("cube", &board.root->transform)->transform;
    // Out of sight until a unit is held over a slot; bright and unlit so it reads under the
    // lifted unit's shadow.
    board.highlight->gameObject->SetActive(true);
    if (auto* r = board.highlight->gameObject->GetComponent<MeshRenderer>()) {
        r->material = Material::Make("pointSelect", Color::Hex(0xfff27a, 0.8f));
        r->material->unlit = true;
    }
    board.highlight->SetPosition({1000, 1000, 1000});
    bm->pointSelect = board.highlight;
    bm->grid = SlotGrid::Build(&board.root->transform);
    // Touches during the fight and under the result screen must not lift units: the board
    // input's surface goes with the grid, which the fight button hides and the lay-out shows.
    if (Transform* surface = board.root->transform.Find("BoardCollider"))
        surface->SetParent(&bm->grid->transform, true);

    GameObject* worldCanvas = GameObject::Create("WorldCanvas");
    auto* wc = worldCanvas->AddComponent<Canvas>();
    wc->renderMode = Canvas::RenderMode::WorldSpace;
    bm->worldCanvas = &worldCanvas->transform;

    // Over the ally half, where the winners stand.
    bm->confettiEfx = EffectTemplates::MakeConfetti(nullptr, SlotLayout::BoardWidth(),
                                                    SlotLayout::kRows * SlotLayout::kSpacingZ);
    bm->confettiEfx->transform()->localPosition = {0, 3.5f, SlotLayout::AllyPosition(5).z};
}
