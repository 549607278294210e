// The game started headless the way a device starts it, for the scenario runner, its tests and
// the battle benchmarks: an empty world, a fresh in-memory prefs store holding the chosen
// values, the tunables holder with synchronisation off (so loading ends 0.1 s after its first
// frame, with the chosen level design), then the real "GamePlay" scene and its first frames.
// Nothing is drawn, so the game runs in batch mode (figures are not posed). Advertisements come
// from the studio's own network with the packed settings (seeded by the launch seed) or the
// scenario's own.
//
// Header-only on purpose: the benchmark and test programs link the game libraries but not the
// runner's sources, and they must start the game exactly as the runner does.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/sim/SimHttpClient.h"
#include "battle/BattleManager.h"
#include "content/GameScenes.h"
#include "content/SceneTunables.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Http.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "mobkit/AdSdk.h"
#include "mobkit/AdsManager.h"
#include "mobkit/HouseAdNetwork.h"
#include "progress/GlobalConfig.h"
#include "records/RemoteConfig.h"
#include "remoteconfig/RemoteConfigSettings.h"
#include "remoteconfig/ServicesBootstrap.h"
#include "screens/UIController.h"

struct SimLaunchOptions {
    uint64_t seed = 1;
    int width = 1080;
    int height = 2340;
    float dpi = 440;
    // Written into the fresh store before anything reads it (an empty store is a first launch).
    std::vector<std::pair<std::string, PrefValue>> prefs;
    // Goes into RemoteConfig.LvDesign before loading ends; none plays the packed design.
    std::optional<std::string> lvDesign;
    int firstFrames = 3;
    // Laid over the packed ad network settings ("load=0.8,fill=1" or a JSON object).
    std::string ads;
    // With either of these the tunables synchronise as on a device: the cache a previous launch
    // left ("rc_" keys, already in their store types) and the server's answer (a document's
    // text or a failure of SimHttpClient). Without them synchronisation is off.
    std::optional<std::string> remote;
    std::vector<std::pair<std::string, PrefValue>> cache;
};

class SimGame {
public:
    static constexpr float kFrameSeconds = 0.02f;  // one physics step per frame
    static constexpr int kFramesPerSecond = 50;
    static constexpr int kMaxLoadingFrames = 400;  // past the fetch time-out
    static constexpr const char* kConfigUrl = "https://config.scenario.invalid/remote_config.json";
    // Notifications are scheduled from "now": a fixed now keeps runs identical.
    static constexpr double kWallClock = 1.7e9;

    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Tick(kFrameSeconds);
    }

    // Empty text on success, otherwise why the game did not come up.
    static std::string Launch(const SimLaunchOptions& options) {
        Engine::Reset();
        Application::isBatchMode = true;
        Application::SetWallClock([] { return kWallClock; });
        Screen::Set(options.width, options.height, options.dpi);
        auto store = std::make_unique<MemoryPrefsStore>();
        for (const auto& [key, value] : options.prefs) store->Write(key, value);
        for (const auto& [key, value] : options.cache) store->Write(key, value);
        PlayerPrefs::SetStore(std::move(store));
        const bool sync = options.remote || !options.cache.empty();
        if (options.remote) {
            Http::SetClient(std::make_unique<SimHttpClient>(*options.remote));
            Application::SetSetting(RemoteConfigSettings::kUrlSetting, kConfigUrl);
        } else {
            Http::SetClient(nullptr);
            Application::ClearSetting(RemoteConfigSettings::kUrlSetting);
        }
        Random::InitState(options.seed);
        GameScenes::RegisterAll();
        if (!SceneManager::Has("GamePlay")) return "no \"GamePlay\" scene is registered";

        // The advertising layer is in place before anything asks for it.
        Mobkit::AdNetworkSettings adSettings = Mobkit::AdNetworkSettings::Load();
        adSettings.seed = options.seed;
        std::string problems;
        if (!options.ads.empty()) adSettings.Apply(options.ads, "the scenario's ads", problems);
        if (!problems.empty()) return problems;
        Mobkit::AdSdk::Install(std::make_unique<Mobkit::HouseAdNetwork>(adSettings));
        GameObject* ads = GameObject::Create("[AdsManager]");
        ads->AddComponent<Mobkit::AdsManager>();

        if (sync) GameObject::Create("[ServicesBootstrap]")->AddComponent<ServicesBootstrap>();
        GameObject* holder = GameObject::Create("RemoteConfig");
        SceneManager::DontDestroyOnLoad(holder);
        Engine::BeginBuild();
        auto* config = holder->AddComponent<RemoteConfig>();
        // The scene's values, as the start-up scene sets them on a device.
        SceneTunables::Apply(*config);
        config->enableRemoteSync = sync;
        if (options.lvDesign) {
            config->LvDesign = *options.lvDesign;
            config->SetLvDesignOrigin("the scenario's level design");
        }
        Engine::EndBuild();
        for (int i = 0; i < kMaxLoadingFrames && !config->IsLoaded(); ++i) Engine::Tick(kFrameSeconds);
        if (!config->IsLoaded())
            return "the tunables did not finish loading within " + std::to_string(kMaxLoadingFrames) +
                   " frames";

        SceneManager::LoadScene("GamePlay");
        Frames(options.firstFrames);
        if (!BattleManager::instance) return "the \"GamePlay\" scene has no BattleManager";
        if (!UIController::instance) return "the \"GamePlay\" scene has no UIController";
        if (!GlobalConfig::instance) return "the \"GamePlay\" scene has no GlobalConfig";
        return {};
    }
};
