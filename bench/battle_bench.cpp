// The battle's speed budgets, on the real game scene started as the scenario runner starts it:
//   - one physics step (one 0.02 s frame) of a full battle: 15 level-10 allies of both kinds
//     against 15 level-10 enemies, every unit fighting, bullets in flight - time and heap
//     allocations per step, which must be 0 once the pools are warm; the two steps around each
//     analytics event (a banner impression's revenue, twice a minute: a JSON line written to the
//     event outbox in the store) are counted apart, with what they allocate;
//   - whole battles with the catalogue's stats (that line-up, and a smaller mid-game one), from
//     the fight button to the end: game seconds simulated per second of this thread's CPU
//     time (the aim is 30,000x real time or more).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "ThreadCpu.h"
#include "app/sim/SimGame.h"
#include "battle/BattleManager.h"
#include "battle/BattleObj.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/ObjectPool.h"
#include "engine/Prefs.h"
#include "mobkit/EventOutbox.h"
#include "mobkit/EventPipeline.h"
#include "platform/storage/PrefsStorage.h"
#include "platform/storage/TextItemPrefsStore.h"
#include "progress/GameDefine.h"
#include "progress/GlobalConfig.h"
#include "screens/UIController.h"

namespace {

// Both sides put `units` units of level `lv` on their first slots, dinosaurs and characters
// alternating (the enemies start with a character where the allies start with a dinosaur).
std::string BoardDesign(int units, int lv) {
    auto lineUp = [units, lv](int offset) {
        std::string list;
        for (int slot = 0; slot < units; ++slot) {
            const char* kind = (slot + offset) % 2 == 0 ? "DINOSAUR" : "CHARACTER";
            list += std::string(slot ? "," : "") + R"({"type":")" + kind + R"(","lv":)" + std::to_string(lv) +
                    R"(,"posIndex":)" + std::to_string(slot) + "}";
        }
        return "[" + list + "]";
    };
    return R"({"liLvData":[{"lv":1,"liAOData":)" + lineUp(0) + R"(,"liEOData":)" + lineUp(1) + "}]}";
}

bool LaunchBoard(int units, int lv) {
    SimLaunchOptions options;
    options.seed = 1;
    options.lvDesign = BoardDesign(units, lv);
    options.prefs = {{"is_first_opened", PrefValue(int32_t{1})}, {"tutorial_step", PrefValue(int32_t{3})}};
    const std::string failure = SimGame::Launch(options);
    if (!failure.empty()) {
        std::fprintf(stderr, "battle_bench: the game did not start: %s\n", failure.c_str());
        return false;
    }
    const auto laidOut = static_cast<size_t>(units);
    return BattleManager::instance->liObjAlly.size() == laidOut &&
           BattleManager::instance->liObjEnemy.size() == laidOut;
}

int AliveCount() {
    int n = 0;
    for (const BattleObj* u : BattleManager::instance->liObjAlly) n += u->isDie ? 0 : 1;
    for (const BattleObj* u : BattleManager::instance->liObjEnemy) n += u->isDie ? 0 : 1;
    return n;
}

int BulletsInFlight() {
    int n = 0;
    for (int lv = 1; lv <= 10; ++lv)
        n += ObjectPool::CountActive(GameDefine::prefix_bullet + std::to_string(lv));
    return n;
}

// The store a device keeps its progress in: the launch's values moved into the platform's own
// store (the SQLite file natively) in a fresh folder, removed afterwards.
class DeviceStore {
public:
    DeviceStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "rumblox-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder_ = pattern;
    }
    ~DeviceStore() {
        PlayerPrefs::SetStore(nullptr);  // closes the file before its folder goes
        std::error_code ec;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
    }
    DeviceStore(const DeviceStore&) = delete;
    DeviceStore& operator=(const DeviceStore&) = delete;

    bool Install() {
        const auto* launched = dynamic_cast<const MemoryPrefsStore*>(&PlayerPrefs::Store());
        if (folder_.empty() || !launched) return false;
        std::unique_ptr<IPrefsStore> store = OpenPrefsStore(folder_);
        if (dynamic_cast<MemoryPrefsStore*>(store.get())) return false;  // no durable store could be had
        for (const auto& [key, value] : launched->values()) store->Write(key, value);
        PlayerPrefs::SetStore(std::move(store));
        return true;
    }

private:
    std::string folder_;
};

// The browser's store (the web build's own code) over a stand-in for localStorage. The browser
// keeps its items outside the module's heap, so the stand-in must not allocate for them either:
// it keeps the few values the game rewrites under their keys and only the last outbox line.
class BrowserStore {
public:
    bool Install() {
        const auto* launched = dynamic_cast<const MemoryPrefsStore*>(&PlayerPrefs::Store());
        if (!launched) return false;
        auto store = std::make_unique<TextItemPrefsStore>(std::make_unique<Items>());
        for (const auto& [key, value] : launched->values()) store->Write(key, value);
        PlayerPrefs::SetStore(std::move(store));
        return true;
    }

private:
    // A removed item keeps its entry (the commit journal comes and goes on every change).
    struct Items final : ITextItems {
        bool Get(const std::string& key, std::string& text) override {
            auto it = kept.find(key);
            if (IsLine(key) || it == kept.end() || !it->second.present) return false;
            text = it->second.text;
            return true;
        }
        bool Set(const std::string& key, const std::string& text) override {
            if (IsLine(key)) {
                lastLine = text;
                return true;
            }
            Item& item = kept[key];
            item.present = true;
            item.text = text;
            return true;
        }
        bool Remove(const std::string& key) override {
            if (auto it = kept.find(key); it != kept.end()) it->second.present = false;
            return true;
        }
        static bool IsLine(const std::string& key) {
            static const std::string prefix =
                TextItemPrefsStore::keyPrefix + Mobkit::EventOutbox::kEntryPrefix;
            static const std::string head = TextItemPrefsStore::keyPrefix + Mobkit::EventOutbox::kHeadKey;
            static const std::string tail = TextItemPrefsStore::keyPrefix + Mobkit::EventOutbox::kTailKey;
            return key.rfind(prefix, 0) == 0 && key != head && key != tail;
        }
        struct Item {
            bool present = false;
            std::string text;
        };
        std::map<std::string, Item> kept;
        std::string lastLine;
    };
};

// Argument: 0 plays with the scenario runner's in-memory store, 1 with the device's store (the
// SQLite file), 2 with the browser's store.
void BM_BattlePhysicsStep(benchmark::State& state) {
    Debug::SetQuiet(true);
    if (!LaunchBoard(15, 10)) {
        state.SkipWithError("the full board was not laid out");
        return;
    }
    DeviceStore deviceStore;
    if (state.range(0) == 1 && !deviceStore.Install()) {
        state.SkipWithError("the device's store could not be opened");
        return;
    }
    BrowserStore browserStore;
    if (state.range(0) == 2 && !browserStore.Install()) {
        state.SkipWithError("the browser's store could not be set up");
        return;
    }
    // Nobody may die while we measure: the steady state of a battle is what repeats.
    GlobalConfig& config = *GlobalConfig::instance;
    for (Card& card : config.liDinoCard) card.hp = 1'000'000'000;
    for (Card& card : config.liCharCard) card.hp = 1'000'000'000;
    BattleManager::instance->ReloadLevel();
    UIController::instance->OnClickFight();
    SimGame::Frames(10 * SimGame::kFramesPerSecond);  // engaged, pools and queues warm
    // What a step carries: bullets in flight, averaged over two seconds before the measurement.
    int bullets = 0;
    constexpr int kSampleFrames = 2 * SimGame::kFramesPerSecond;
    for (int i = 0; i < kSampleFrames; ++i) {
        Engine::Tick(SimGame::kFrameSeconds);
        bullets += BulletsInFlight();
    }

    const uint64_t before = alloc_counter::Count();
    int64_t steps = 0;
    for (auto _ : state) {
        Engine::Tick(SimGame::kFrameSeconds);
        ++steps;
    }
    const uint64_t allocs = alloc_counter::Count() - before;
    state.counters["allocs_per_step"] = static_cast<double>(allocs) / static_cast<double>(steps);

    // Then a minute of steps one by one, outside the timing, to tell where the allocations are:
    // a banner impression queues its revenue notice (with the ad's details) in one step, and
    // the next step delivers it and records the analytics event; every other step is counted
    // apart.
    constexpr int kProbeSteps = 60 * SimGame::kFramesPerSecond;
    std::vector<uint64_t> allocated(kProbeSteps);
    std::vector<bool> recorded(kProbeSteps);
    int step = 0;
    const auto token =
        Mobkit::EventPipeline::Recorded().Add([&](const Mobkit::AnalyticsEvent&) { recorded[step] = true; });
    for (step = 0; step < kProbeSteps; ++step) {
        const uint64_t start = alloc_counter::Count();
        Engine::Tick(SimGame::kFrameSeconds);
        allocated[step] = alloc_counter::Count() - start;
    }
    Mobkit::EventPipeline::Recorded().Remove(token);
    uint64_t eventAllocs = 0, otherAllocs = 0;
    int events = 0, otherSteps = 0;
    for (int i = 0; i < kProbeSteps; ++i) {
        if (recorded[i]) ++events;
        if (recorded[i] || (i + 1 < kProbeSteps && recorded[i + 1])) {
            eventAllocs += allocated[i];
        } else {
            otherAllocs += allocated[i];
            ++otherSteps;
        }
    }
    state.counters["events_per_minute"] = events;
    state.counters["allocs_per_event"] = static_cast<double>(eventAllocs) / std::max(events, 1);
    state.counters["allocs_per_step_without_event"] =
        static_cast<double>(otherAllocs) / std::max(otherSteps, 1);
    state.counters["bullets_in_flight"] = static_cast<double>(bullets) / kSampleFrames;
    state.counters["units_alive"] = AliveCount();
    Engine::Reset();
}
// A fixed number of steps: the units' hit points last them (a faster build would otherwise run
// more steps, see units die and measure a smaller battle).
BENCHMARK(BM_BattlePhysicsStep)->ArgName("store")->Arg(0)->Arg(1)->Arg(2)->Iterations(250'000);

// Arguments: units per side, their level.
void BM_WholeBattle(benchmark::State& state) {
    Debug::SetQuiet(true);
    const int units = static_cast<int>(state.range(0)), lv = static_cast<int>(state.range(1));
    double gameSeconds = 0, cpuSeconds = 0;
    constexpr int kMaxFrames = 600 * SimGame::kFramesPerSecond;
    for (auto _ : state) {
        if (!LaunchBoard(units, lv)) {
            state.SkipWithError("the board was not laid out");
            return;
        }
        BattleManager& bm = *BattleManager::instance;
        const double start = ThreadCpuSeconds();
        UIController::instance->OnClickFight();
        int frames = 0;
        while (bm.state != G_STATE::END && frames < kMaxFrames) {
            Engine::Tick(SimGame::kFrameSeconds);
            ++frames;
        }
        const double cpu = ThreadCpuSeconds() - start;
        if (bm.state != G_STATE::END) {
            state.SkipWithError("the battle did not end within 600 game seconds");
            return;
        }
        state.SetIterationTime(cpu);
        gameSeconds += static_cast<double>(frames) / SimGame::kFramesPerSecond;
        cpuSeconds += cpu;
    }
    state.counters["game_s_per_battle"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = gameSeconds / cpuSeconds;
    Engine::Reset();
}
// The full board of the step benchmark, and a mid-game battle of six level-4 units a side.
BENCHMARK(BM_WholeBattle)->Args({15, 10})->Args({6, 4})->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
