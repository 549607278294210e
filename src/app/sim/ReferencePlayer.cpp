#include "app/sim/ReferencePlayer.h"

#include <algorithm>
#include <array>
#include <random>
#include <utility>

#include "app/sim/SimAds.h"
#include "app/sim/SimArgs.h"
#include "app/sim/SimButtons.h"
#include "app/sim/SimCards.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimPointer.h"
#include "app/sim/SimState.h"
#include "battle/BattleManager.h"
#include "battle/BattleObj.h"
#include "engine/Json.h"
#include "engine/Prefs.h"
#include "engine/Screen.h"
#include "progress/GameDefine.h"
#include "progress/GlobalConfig.h"
#include "records/RemoteConfig.h"
#include "screens/Tutorial.h"
#include "screens/UIController.h"
#include "screens/UIResult.h"

namespace {

constexpr int32_t kColumns = 5;
constexpr int32_t kSlots = 15;
constexpr int kBattleCapFrames = 120 * SimGame::kFramesPerSecond;  // a fight longer than this is stuck
constexpr int kScreenCapFrames = 30 * SimGame::kFramesPerSecond;

BattleManager& Bm() {
    return *BattleManager::instance;
}
UIController& Ui() {
    return *UIController::instance;
}
bool Shown(const GameObject* go) {
    return go && go->activeInHierarchy();
}

// A press the player cannot make now (hidden, covered) is simply not made.
bool TryPress(const std::string& name) {
    try {
        SimButtons::Press(name);
        return true;
    } catch (const ScriptError&) {
        return false;
    }
}

// A full-screen advertisement the player did not ask for (the paced interstitial) is closed as
// soon as its close button shows; a rewarded one is watched to its end.
void SitThroughAd() {
    const std::string shown = SimAds::OnScreen();
    if (shown.empty()) return;
    Json::Value seen;
    try {
        SimAds::CloseAd(shown == "interstitial" ? SimAds::Close::NO_REWARD : SimAds::Close::REWARD,
                        SimGame::kFramesPerSecond, seen);
    } catch (const ScriptError&) {
    }
}

template <class Done>
bool RunUntil(Done done, int cap) {
    for (int i = 0; i < cap && !done(); ++i) {
        SitThroughAd();
        SimGame::Frames(1);
    }
    return done();
}

bool IsDino(const BattleObj& u) {
    return u.detail.charType == CharacterType::DINOSAUR;
}

int32_t FreeSlots() {
    int32_t n = 0;
    for (const BattleObj* u : Bm().liAllyPosObj) n += u ? 0 : 1;
    return n;
}

class Player {
public:
    Player(const ReferencePlayerOptions& o) : options_(o), rng_(o.seed * 0x9E3779B97F4A7C15ull + 7) {}

    ReferencePlay Run() {
        ReferencePlay play;
        SimLaunchOptions launch;
        launch.seed = options_.seed;
        launch.lvDesign = options_.lvDesign;
        if (std::string failure = SimGame::Launch(launch); !failure.empty()) {
            play.stop = failure;
            return play;
        }
        for (int32_t index = 0; index < options_.levels; ++index) {
            ReferencePlay::Level level;
            level.index = index;
            level.balanceBefore = GlobalConfig::instance->GetCoin();
            level.dinoPrice = Ui().dinoPrice;
            level.charPrice = Ui().charPrice;
            ShuffleColumns();
            while (!level.passed && level.tries < options_.maxTries) {
                std::string problem = Try(level);
                if (!problem.empty()) {
                    play.stop = "level " + std::to_string(index + 1) + ": " + problem;
                    play.levels.push_back(std::move(level));
                    return play;
                }
            }
            level.balanceAfter = GlobalConfig::instance->GetCoin();
            const bool passed = level.passed;
            play.levels.push_back(std::move(level));
            if (!passed) {
                play.stop = "stuck on level " + std::to_string(index + 1) + " after " +
                            std::to_string(options_.maxTries) + " tries";
                return play;
            }
        }
        return play;
    }

private:
    // One try: close what covers the HUD, shop, merge, arrange, fight, then leave the result
    // screen. Returns why it could not go on, or nothing.
    std::string Try(ReferencePlay::Level& level) {
        FollowTutorial();
        ClosePopups();
        Shop(level);
        FollowTutorial();
        Arrange();
        MergeAll();
        Arrange();
        Measure(level);
        const int32_t opens = SimState::ResultScreenOpens();
        if (!TryPress("fight")) return "the fight button cannot be pressed";
        int frames = 0;
        while (Bm().state != G_STATE::END && frames < kBattleCapFrames) {
            SimGame::Frames(1);
            ++frames;
        }
        if (Bm().state != G_STATE::END) return "the battle did not end within 120 s";
        const float seconds = static_cast<float>(frames) * SimGame::kFrameSeconds;
        if (level.tries == 0) level.firstBattleSeconds = seconds;
        level.battleSeconds += seconds;
        ++level.tries;
        const bool won = Bm().result == GAME_RESULT::WIN;
        if (!RunUntil([&] { return SimState::ResultScreenOpens() > opens; }, kScreenCapFrames))
            return "the result screen did not open";
        UIResult* screen = Ui().uiResult;
        if (options_.watchAds) {
            if (!RunUntil([&] { return Shown(screen->btnClaim) && SimAds::OnScreen().empty(); },
                          kScreenCapFrames) ||
                !TryPress("claim"))
                return "the claim button cannot be pressed";
            Json::Value seen;
            SimAds::WatchRequested(seen);
        } else {
            if (!RunUntil([&] { return Shown(screen->btnNoThank->gameObject) && SimAds::OnScreen().empty(); },
                          kScreenCapFrames) ||
                !TryPress("noThanks"))
                return "the no-thanks button cannot be pressed";
        }
        if (!RunUntil([&] { return Bm().state == G_STATE::PREPARE && !Shown(screen->gameObject); },
                      kScreenCapFrames))
            return "the next lay-out did not come";
        level.passed = won;
        return {};
    }

    void ClosePopups() {
        for (int i = 0; i < 4; ++i) {
            const std::string name = SimButtons::TopPopup();
            if (name.empty()) return;
            const char* close = name == "rate"      ? "rateClose"
                                : name == "newCard" ? "newCardClose"
                                : name == "cards"   ? "cardsClose"
                                                    : "settingsClose";
            if (!TryPress(close)) return;
        }
    }

    // As a new player follows the tutorial: the first touch anywhere, the lit shop button (the
    // shop buys through it), a touch on each panel once it shows.
    void FollowTutorial() {
        const Tutorial* t = Tutorial::instance;
        if (!t || PlayerPrefs::GetInt(GameDefine::tutorial_step, 0) >= 3) return;
        const Vec2 middle{static_cast<float>(Screen::width) * 0.5f,
                          static_cast<float>(Screen::height) * 0.5f};
        for (int i = 0; i < 4; ++i) {
            SimGame::Frames(static_cast<int>(Tutorial::kPanelDelay * SimGame::kFramesPerSecond) + 2);
            const bool waiting = Shown(t->touchCatcher) || Shown(t->tutStep1) || Shown(t->tutStep2);
            if (!waiting) return;
            SimButtons::Tap(middle);
        }
    }

    // A merge to a new level shows its card a moment later; the player puts it away.
    void PutNewCardAway(size_t cardsBefore) {
        if (Ui().newCardsShown.size() == cardsBefore) return;
        RunUntil([] { return SimCards::NewCard() != nullptr; }, SimGame::kFramesPerSecond);
        ClosePopups();
    }

    // Buys while a shown purchase button allows it and a slot is free, merging as it goes.
    void Shop(ReferencePlay::Level& level) {
        for (int guard = 0; guard < 40; ++guard) {
            MergeAll();
            if (FreeSlots() == 0) return;
            UIController& ui = Ui();
            const bool dinoCoin = Shown(ui.btnSpawnDinoCoin), charCoin = Shown(ui.btnSpawnCharCoin);
            bool dino;
            bool forAd = false;
            if (dinoCoin || charCoin) {
                dino = dinoCoin && (!charCoin || PreferDino(ui.dinoPrice, ui.charPrice));
            } else if (options_.watchAds && (Shown(ui.btnSpawnDinoAds) || Shown(ui.btnSpawnCharAds))) {
                forAd = true;
                dino = Shown(ui.btnSpawnDinoAds) && (!Shown(ui.btnSpawnCharAds) || PreferDino(1, 1));
            } else {
                return;
            }
            const int32_t before = FreeSlots();
            const std::string button = std::string(dino ? "buyDino" : "buyChar") + (forAd ? "Ads" : "Coin");
            const bool pressed = TryPress(button);
            if (pressed && forAd) {
                Json::Value seen;
                SimAds::WatchRequested(seen);
            }
            if (!pressed || FreeSlots() == before) return;
            ++(forAd ? level.adUnits : level.bought);
            FollowTutorial();  // the panel a step shows after its purchase
        }
    }

    // The kind that completes a pair of level-1 units first, then the cheaper, then the
    // kind the army has fewer of.
    bool PreferDino(float dinoPrice, float charPrice) const {
        int lone[2] = {0, 0}, count[2] = {0, 0};
        for (const BattleObj* u : Bm().liAllyPosObj) {
            if (!u) continue;
            const int k = IsDino(*u) ? 0 : 1;
            ++count[k];
            if (u->detail.lv == 1) lone[k] ^= 1;
        }
        if (lone[0] != lone[1]) return lone[0] == 1;
        if (dinoPrice != charPrice) return dinoPrice < charPrice;
        return count[0] <= count[1];
    }

    // Dinosaurs want the front row, warriors the back one.
    static int32_t Rank(const BattleObj& u, int32_t slot) {
        const int32_t row = slot / kColumns;
        return IsDino(u) ? row : 2 - row;
    }

    // Merges twins, lowest levels first, onto the better-placed unit of each pair.
    void MergeAll() {
        for (int guard = 0; guard < 30; ++guard) {
            std::vector<BattleObj*>& slots = Bm().liAllyPosObj;
            int32_t from = -1, to = -1, lowest = 99;
            for (int32_t a = 0; a < kSlots; ++a) {
                for (int32_t b = a + 1; b < kSlots; ++b) {
                    const BattleObj* ua = slots[a];
                    const BattleObj* ub = slots[b];
                    if (!ua || !ub || IsDino(*ua) != IsDino(*ub) || ua->detail.lv != ub->detail.lv ||
                        ua->detail.lv >= 10 || ua->detail.lv >= lowest)
                        continue;
                    lowest = ua->detail.lv;
                    const bool keepA = Rank(*ua, a) <= Rank(*ub, b);
                    from = keepA ? b : a;
                    to = keepA ? a : b;
                }
            }
            if (from < 0) return;
            const BattleObj* target = slots[to];
            const size_t cards = Ui().newCardsShown.size();
            SimPointer::Drag(from, to, 6, SimPointer::Aim::UNIT);
            if (slots[to] == target) return;  // the drop did not merge: leave the board as it is
            PutNewCardAway(cards);
        }
    }

    void ShuffleColumns() {
        for (auto& order : columns_) {
            order = {0, 1, 2, 3, 4};
            std::shuffle(order.begin(), order.end(), rng_);
        }
    }

    // The slots each kind should hold: dinosaurs fill the rows from the front, taking each row's
    // columns from the start of its order; warriors from the back, from the end of the order.
    std::vector<int32_t> Targets(bool dino, int32_t count) const {
        std::vector<int32_t> out;
        for (int32_t r = 0; r < 3 && static_cast<int32_t>(out.size()) < count; ++r) {
            const int32_t row = dino ? r : 2 - r;
            for (int32_t c = 0; c < kColumns && static_cast<int32_t>(out.size()) < count; ++c)
                out.push_back(row * kColumns + columns_[row][dino ? c : kColumns - 1 - c]);
        }
        return out;
    }

    void Arrange() {
        for (int guard = 0; guard < 40; ++guard) {
            std::vector<BattleObj*>& slots = Bm().liAllyPosObj;
            int32_t counts[2] = {0, 0};
            for (const BattleObj* u : slots)
                if (u) ++counts[IsDino(*u) ? 0 : 1];
            const std::vector<int32_t> targets[2] = {Targets(true, counts[0]), Targets(false, counts[1])};
            auto inSet = [](const std::vector<int32_t>& set, int32_t s) {
                return std::find(set.begin(), set.end(), s) != set.end();
            };
            int32_t from = -1, to = -1, spare = -1;
            for (int32_t s = 0; s < kSlots && from < 0; ++s) {
                const BattleObj* u = slots[s];
                if (!u) continue;
                const std::vector<int32_t>& mine = targets[IsDino(*u) ? 0 : 1];
                if (inSet(mine, s)) continue;
                for (int32_t t : mine)
                    if (!slots[t]) {
                        from = s;
                        to = t;
                        break;
                    }
                if (spare < 0) spare = s;
            }
            if (from < 0 && spare >= 0) {
                // Every slot this kind wants is held by the other kind: step aside to a slot
                // neither wants, which frees one for the other kind.
                for (int32_t t = 0; t < kSlots; ++t)
                    if (!slots[t] && !inSet(targets[0], t) && !inSet(targets[1], t)) {
                        from = spare;
                        to = t;
                        break;
                    }
            }
            if (from < 0) return;
            const BattleObj* held = slots[from];
            SimPointer::Drag(from, to, 6, SimPointer::Aim::UNIT);
            if (slots[to] != held) return;  // the drop did not land: leave the board as it is
        }
    }

    void Measure(ReferencePlay::Level& level) {
        level.armyHp = level.armyAtk = level.enemyHp = level.enemyAtk = 0;
        level.bestUnit = 0;
        level.armyUnits = 0;
        for (const BattleObj* u : Bm().liObjAlly) {
            level.armyHp += u->detail.hp;
            level.armyAtk += u->detail.atk;
            level.bestUnit = std::max(level.bestUnit, u->detail.lv);
            ++level.armyUnits;
        }
        for (const BattleObj* u : Bm().liObjEnemy) {
            level.enemyHp += u->detail.hp;
            level.enemyAtk += u->detail.atk;
        }
        level.board = Bm().AllyBoard();
        level.tutorialStep = Tutorial::instance ? Tutorial::instance->tutorialStep : 0;
    }

    ReferencePlayerOptions options_;
    std::mt19937_64 rng_;
    std::array<std::array<int32_t, kColumns>, 3> columns_{};
};

// Half of the army: every second unit by strength, starting with the second strongest.
AllyData HalfArmy(const AllyData& board) {
    std::vector<BObjData> units = board.liAOData;
    std::stable_sort(units.begin(), units.end(),
                     [](const BObjData& a, const BObjData& b) { return a.lv > b.lv; });
    AllyData half;
    for (size_t i = 1; i < units.size(); i += 2) half.liAOData.push_back(units[i]);
    std::sort(half.liAOData.begin(), half.liAOData.end(),
              [](const BObjData& a, const BObjData& b) { return a.posIndex < b.posIndex; });
    return half;
}

// Fights one passed level again from a fresh start with half of the army on its slots.
std::optional<bool> Probe(const ReferencePlayerOptions& options, const ReferencePlay::Level& level) {
    const AllyData half = HalfArmy(level.board);
    if (half.liAOData.empty()) return false;
    SimLaunchOptions launch;
    launch.seed = options.seed;
    launch.lvDesign = options.lvDesign;
    launch.prefs = {{GameDefine::is_first_opened, PrefValue(int32_t{1})},
                    {"lv", PrefValue(level.index)},
                    {GameDefine::tutorial_step, PrefValue(level.tutorialStep)},
                    {GameDefine::is_show_rate, PrefValue(int32_t{1})},
                    {GameDefine::ally_data, PrefValue(Json::ToText(half))}};
    if (!SimGame::Launch(launch).empty()) return std::nullopt;
    // A level that brings its own allies plays them, not the half army.
    const std::vector<LvData>& levels = RemoteConfig::instance->configLvDesign.liLvData;
    if (!levels.empty() &&
        !levels[std::min<size_t>(static_cast<size_t>(level.index), levels.size() - 1)].liAOData.empty())
        return std::nullopt;
    if (!TryPress("fight")) return std::nullopt;
    if (!RunUntil([] { return Bm().state == G_STATE::END; }, kBattleCapFrames)) return false;
    return Bm().result == GAME_RESULT::WIN;
}

}  // namespace

ReferencePlay ReferencePlayer::Play(const ReferencePlayerOptions& options) {
    ReferencePlay play = Player(options).Run();
    if (options.probe)
        for (ReferencePlay::Level& level : play.levels)
            if (level.passed) level.halfArmyWins = Probe(options, level);
    return play;
}
