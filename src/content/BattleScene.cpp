#include "content/BattleScene.h"

#include <string>
#include <vector>

#include "battle/BattleEvent.h"
#include "battle/BattleManager.h"
#include "content/CardCatalog.h"
#include "content/CardPortraitWarmup.h"
#include "content/ContentSprites.h"
#include "content/DevShortcuts.h"
#include "content/EffectTemplates.h"
#include "content/FoundationScene.h"
#include "content/HudBuilder.h"
#include "content/Palette.h"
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
#include "engine/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "progress/GlobalConfig.h"
#include "records/RemoteConfig.h"
#include "screens/CamFollow.h"
#include "screens/MeshCombine.h"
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

// The points a player must see: the frame's corners, and over the outer columns of both sides
// the top of the tallest unit's hp bar and its level badge.
std::vector<Vec3> BoardOutline() {
    const float halfX = SlotLayout::BoardWidth() * 0.5f + 0.35f;
    const float halfZ = SlotLayout::BoardDepth() * 0.5f + 0.35f;
    std::vector<Vec3> points;
    for (float x : {-halfX, halfX})
        for (float z : {-halfZ, halfZ}) points.push_back({x, 0, z});
    constexpr float kHpBarTop = 3.0f, kHpBarHalf = 0.8f;
    for (int slot : {0, 4, 10, 14}) {
        for (Vec3 p : {SlotLayout::AllyPosition(slot), SlotLayout::EnemyPosition(slot)}) {
            const float outward = p.x < 0 ? -kHpBarHalf : kHpBarHalf;
            points.push_back({p.x + outward, kHpBarTop, p.z});
        }
    }
    return points;
}

// Moves the camera along its line to `ground` until, on a 16:9 portrait screen, every point of
// the outline is inside the picture with a margin (bisection on the distance).
void FitBoard(Camera& cam, Vec3 ground) {
    const int savedW = Screen::width, savedH = Screen::height;
    const float savedDpi = Screen::dpi;
    const Rect savedSafe = Screen::safeArea;
    Screen::Set(1080, 1920, savedDpi);
    const Vec3 start = cam.transform()->position();
    const std::vector<Vec3> outline = BoardOutline();
    auto fits = [&](float k) {
        cam.transform()->SetPosition(ground + (start - ground) * k);
        for (const Vec3& p : outline) {
            const Vec3 s = cam.WorldToScreenPoint(p);
            constexpr float kMargin = 0.03f;  // of the screen, each side
            if (s.z <= 0 || s.x < kMargin * 1080 || s.x > (1 - kMargin) * 1080 || s.y < kMargin * 1920 ||
                s.y > (1 - kMargin) * 1920)
                return false;
        }
        return true;
    };
    float near = 0.3f, far = 3.0f;
    for (int i = 0; i < 30; ++i) {
        const float mid = (near + far) * 0.5f;
        (fits(mid) ? far : near) = mid;
    }
    cam.transform()->SetPosition(ground + (start - ground) * far);
    Screen::Set(savedW, savedH, savedDpi);
    Screen::SetSafeArea(savedSafe);
}

// Units stand on the tiles (0.1 high), and the highlight, placed 0.03 above a slot, shows on them.
constexpr float kTileTop = 0.1f;

std::vector<Transform*> Slots(const char* name, Transform* parent, Vec3 (*position)(int)) {
    GameObject* root = GameObject::Create(name, parent);
    std::vector<Transform*> slots;
    for (int i = 0; i < SlotLayout::kSlots; ++i) {
        GameObject* s = GameObject::Create(std::string(name) + std::to_string(i), &root->transform);
        s->transform.SetLocalPosition(position(i) + Vec3{0, kTileTop, 0});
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
    // The collection opens on the dinosaurs, from the first level down.
    auto* warmup = gc->gameObject->AddComponent<CardPortraitWarmup>();
    for (const std::vector<Card>* cards : {&gc->liDinoCard, &gc->liCharCard})
        for (const Card& c : *cards)
            warmup->sprites.insert(warmup->sprites.end(), {c.activeSprite, c.lockSprite});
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
    // The frame, the surface, the middle line and the thirty tiles never move or change: one
    // mesh, one draw call.
    GameObject* boardMesh = GameObject::Create("BoardMesh", &board.root->transform);
    for (const char* piece : {"Frame", "Surface", "MiddleLine"})
        if (Transform* t = board.root->transform.Find(piece)) t->SetParent(&boardMesh->transform, true);
    board.tiles->transform.SetParent(&boardMesh->transform, true);
    boardMesh->AddComponent<MeshCombine>();

    // The camera frames the board on the point it looks at. Its place here is the 16:9 framing;
    // taller phones back it away along its line of sight (CamFollow), which keeps the width it
    // shows, so the 16:9 framing must hold the whole board, both outer columns and their hp bars.
    GameObject* ground = GameObject::Create("CamGround", &board.root->transform);
    ground->transform.SetLocalPosition({0, 0, -0.6f});
    FitBoard(*cam, ground->transform.position());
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
        r->material = Material::Make("pointSelect", Palette::World::kSlotSelect);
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
    bm->confettiEfx->transform()->SetLocalPosition({0, 3.5f, SlotLayout::AllyPosition(5).z});
}
