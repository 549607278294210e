/*
 * Turns a script of JSON lines into presses, drags and frames of the running game, and answers
 * each action with one JSON line. Run cuts the stream into lines; RunLine parses one, picks its
 * handler from a table and prints the answer object the handler filled. A handler reports trouble
 * in two ways: a thrown ScriptError discards the half-filled answer, while Fail keeps it and marks
 * it failed. The game is reached through singletons, so handlers other than Launch need a launch
 * that succeeded. Analytics events pile up in a buffer during a line and are written ahead of its
 * answer.
 */
#include "app/sim/ScenarioRunner.h"

#include <fstream>
#include <istream>
#include <ostream>
#include <sstream>
#include <utility>

#include "app/sim/SimAds.h"
#include "app/sim/SimArgs.h"
#include "app/sim/SimButtons.h"
#include "app/sim/SimCards.h"
#include "app/sim/SimGame.h"
#include "app/sim/SimPointer.h"
#include "app/sim/SimPrefs.h"
#include "app/sim/SimRemote.h"
#include "app/sim/SimShop.h"
#include "app/sim/SimState.h"
#include "battle/BattleManager.h"
#include "battle/BattleObj.h"
#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/Debug.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "mobkit/EventPipeline.h"
#include "mobkit/HouseAdNetwork.h"
#include "platform/drawplan/DrawPlan.h"
#include "progress/GlobalConfig.h"
#include "records/ConfigLvDesign.h"
#include "records/EnumText.h"
#include "records/RecordCheck.h"
#include "records/RemoteConfig.h"
#include "screens/UIController.h"
#include "screens/UIResult.h"

namespace {
// Game seconds, not real time. At 0.02 s a frame this cap stands for 15000 frames.
constexpr double kDefaultMaxSeconds = 300;
// Bounds both "seconds" and "maxSeconds". The largest frame count is then 180000 at 0.02 s a
// frame, well inside the int that RunFrames casts to for SimGame::Frames.
constexpr double kLongestRun = 3600;
constexpr double kResultSeconds = 10;  // a claim pays out over a second, then the level is laid out

// Counts by the isDie flag and not by list size, so a dead unit still in the list is left out.
// Every entry is dereferenced: pass liObjAlly or liObjEnemy, not the slot list liAllyPosObj, which
// holds null for a free slot.
int32_t AliveCount(const std::vector<BattleObj*>& units) {
    int32_t n = 0;
    for (const BattleObj* u : units) n += u->isDie ? 0 : 1;
    return n;
}

// Adding a half before the cast rounds to the nearest frame, so a product just under a whole
// number does not lose one. At 50 frames a second 0.035 s gives 1.75 + 0.5 = 2.25, cut to 2
// frames. This holds for zero and positive times only, which the callers' ranges ensure.
int64_t FramesFor(double seconds) {
    return static_cast<int64_t>(seconds * SimGame::kFramesPerSecond + 0.5);
}

// Casts before dividing to keep the fraction: 75 frames at 50 a second are 1.5 s. Answers report
// this value and not the time asked for, so a request for 0.035 s reads back as the 0.04 s really
// run.
double SecondsOf(int64_t frames) {
    return static_cast<double>(frames) / SimGame::kFramesPerSecond;
}

// Marks the line failed but leaves the members already written, for cases where the game did run
// and its state is worth printing. It does not throw, so the handler goes on; RunLine counts the
// failure later by reading "ok".
void Fail(Json::Value& out, const std::string& why) {
    out["ok"] = false;
    out["error"] = why;
}
}  // namespace

// The text is kept by hand beside the code: a new action, member, default or range in the handlers
// must be written here too. It is a raw literal, so a closing parenthesis directly followed by a
// double quote would end it early.
const char* ScenarioRunner::Help() {
    return R"(rumblox_sim - the scenario runner: plays the real game headless from a script.

usage: ./sim [--quiet] [SCRIPT.jsonl]     (no SCRIPT, or "-": read standard input)
       ./sim check FILE                   (the level checker: every problem of a level design,
                                           with its place; exit 0 clean, 1 problems, 2 unreadable)
  --quiet   leave the game's information lines out of the log (warnings and errors stay)
  --help    this text

The script holds one JSON object per line; blank lines and lines starting with # are skipped.
Every action writes one JSON line on standard output: {"line": N, "action": ..., "ok": true, ...}.
Before it come the analytics events the action raised, one line each:
{"event": "af_rewarded_ad_eligible", "sdk": "attribution", "params": {...}, "during": N}.
A line that cannot be carried out writes {"line": N, "action": ..., "ok": false, "error": "..."}
and the runner goes on; the exit code is 1 when any line failed, otherwise 0. The game's log
goes to standard error. Time runs in frames of 0.02 s, one physics step each. The same seed and
the same script give the same output, byte for byte.

Actions (members other than those listed are errors):

  {"action": "launch", "seed": 1, "screen": {"width": 1080, "height": 2340, "dpi": 440},
   "prefs": {"coin": 1000, "lv": 2, "AllyData": {"liAOData": [...]}},
   "levelDesign": "levels.json", "frames": 3,
   "ads": {"load": 0.8, "fill": 0.9, "script": "nofill+fill", "ecpm": 10, "video": 15}}
      Starts the game afresh: an empty in-memory prefs store holding "prefs" (none: a first
      launch), the ad network with the packed settings (seeded by "seed") and "ads" over them
      (load seconds, fill share, the outcomes of the next loads, eCPM, closeAfter, video,
      bannerRefresh), the tunables with remote sync off, "levelDesign" (a file name, relative to the
      script's folder, or the design object itself; none: the packed design) as the LvDesign
      text, then the "GamePlay" scene and "frames" frames (its first frame lays out the level).
      Keys of the progress store take their game type ("coin": 1000 is the float 1000); other
      keys take the JSON type, or say it: {"int": 1}, {"float": 2.5}, {"text": "..."}.
      A store without "is_first_opened": 1 is a first launch, which adds the starting coins.
      Every member is optional. A level design the game rejects still launches (with the
      packed design) but the line fails. Prints the level laid out, the unit counts and the
      popups the level opened (the rate popup, from the level index LvShowRate on, 2 by
      default, until it has been shown once).
      "remote" and "cache" switch remote sync on, as on a device: "cache" holds the values a
      previous launch left ({"StartCoin": 321, "LvDesign": {...}}: tunable names, each in its
      type), "remote" what the configuration server answers: a document
      {"entries": {"StartCoin": "777", "Ad_Settings": "{\"WaitDuzTime\":12}"}}, or the failure
      "unreachable", "timeout" (the 4 s fetch time-out passes) or "garbage". The launch line
      then says whether fresh values were "fetched", the game second loading ended
      ("loadedAt"), and "tunables": each tunable that differs from its built-in default, with
      its "value" and where it came "from" ("server", "cache" or "scene"); every dump shows
      "tunables" too.

  {"action": "press", "button": "fight"}
      Presses a button as a finger does: the pointer goes down and up at the centre of the
      button's rectangle on screen, a frame after each, and the UI's own hit test decides what
      it reaches. First it waits (at most 1 s) while the button or a screen or popup of the
      HUD is still opening or closing, as a player waits for it to settle. The line fails,
      saying what the player sees and which buttons they can press, when the button is hidden,
      outside the screen or covered (by the rate popup, say). Buttons:
        HUD          fight, buyDinoCoin, buyDinoAds, buyCharCoin, buyCharAds, cards, settings
        result       claim, noThanks
        settings     sound, analytics (the switches), settingsClose
        rate         star1 ... star5, submit, rateClose
        cards        cardsDinoTab, cardsCharTab, cardsClose, and a card of the open tab:
                     dinoCard1 ... dinoCard10, charCard1 ... charCard10 (one out of the
                     list's view fails: scroll first)
        new card     newCardClose
        advertisement  adClose (a video's at once, an interstitial's after its seconds)
      An interstitial covering the button is closed first, as a player closes it
      ("closedInterstitial": true). Nothing is opened headless: an address a press would open
      is printed as "opened". Prints the press point ("at", pixels from the bottom
      left), the frames run ("waited" of them before the press), the phase, stored and shown
      balance, the open popups and whether the result screen is open; a purchase also prints
      what "buy" prints.

  {"action": "tap", "at": [540, 1170]}
      A touch anywhere: down and up at "at" (screen pixels from the bottom left; default the
      centre of the screen), a frame after each. The tutorial waits for such touches (its
      first one on a fresh install, and one to put each of its panels away). Prints what the
      touch reached ("reached"), the tutorial (stored step, the step read at its last check,
      what it shows, the shop buttons on screen) and what "press" prints after a press.

  {"action": "scroll", "by": 600, "moves": 10}
      Drags the list of the card collection's open tab with a finger from the list's middle:
      "by" pixels up (negative: down; the list follows the finger), in "moves" moves (1-100,
      default 10), a frame each; then lets go and waits (at most 3 s) for the list to stop
      gliding. Prints the tab, the finger's screen points ("pressAt", "releaseAt", pixels from
      the bottom left), the list's position (canvas units from its top) "from", when
      "released" and "to" where it came to rest, its "travel" and the cards "inView".

  {"action": "buy", "kind": "DINOSAUR", "for": "coins", "watch": "all"}
      Presses a purchase button of the HUD, as "press" does: "kind" DINOSAUR or CHARACTER,
      "for" "coins" (default) or "ad" (the player waits for the advertisement and watches it to
      its end, as "ad" prints it; "watch": "none" leaves it on screen for an "ad" line). Fails when that
      button is not on screen, as the HUD decides: each kind shows its coin button while the
      balance covers the price and its advertisement button otherwise, only during the
      preparation, and some levels hide a kind. On a full board nothing is bought ("bought":
      false). Prints the slot, the price paid, the balance and the kind's next price.

  {"action": "drag", "from": 11, "to": 12, "moves": 6, "aim": "unit"}
      Drags the ally on slot "from" (0-14) to slot "to" through the pointer: first it waits (at
      most 1 s) for a popup still opening or closing to come to rest, then press on the
      slot's screen point, "moves" moves (1-100, default 6), release; one frame after each.
      "aim": "unit" (default) ends where the lifted unit is seen over the target slot, as a
      player aims; "finger" releases on the target slot's own screen point. Prints the outcome
      ("moved", "merged", "returned", or "nothing" when no ally stood on "from"), the slot the
      unit ended on and that unit, and the screen points of the press and the release
      ("pressAt", "releaseAt", pixels from the bottom left).

  {"action": "fight"}
      Presses the fight button, as "press" does (on screen during the preparation only).
      Prints the phase and the living allies and enemies.

  {"action": "run", "seconds": 5}
  {"action": "run", "until": "result", "maxSeconds": 300}
      Runs frames: "seconds" of game time, or "until" the result screen opens ("result") or
      the battle ends ("end"), for at most "maxSeconds" (default 300; the line fails if it
      comes first). Prints the frames and seconds run, the phase, result and coins.

  {"action": "result", "press": "claim", "watch": "all"}
      Presses a button of the open result screen, as "press" does: "claim" (the bonus under
      the arrow, for a rewarded advertisement the player watches to its end; "watch": "none"
      returns with it on screen) or "nothanks" (shown some
      seconds after the screen opens: run first). Then waits until the next level (after a
      win) or the same one (after a loss) is laid out, at most 10 s. Prints the bonus, the
      balance, the level laid out and the popups it opened.

  {"action": "ad", "close": "reward"}
  {"action": "ad", "failNext": "load"}
      "close": closes the advertisement on screen (waiting for one to come up, as long as a
      rewarded load may take) through its close button: "reward" after watching a video to its
      end, "noReward" at once (an interstitial as soon as it may be closed), "rewardAfterClose"
      to the end with the reward notice held until after the close notice. Prints what was
      shown, the seconds watched, the balance and the ads state (as "dump" prints it).
      "failNext": the network's next load does not fill ("load"), or the next showing fails to
      display ("display").

  {"action": "dump"}
      Prints the state: phase, result (while the battle is over), level index and caption,
      stored and shown balance, the HUD's coin text and price labels, the progress row (each
      marker "reached" and its "icon": "battle", "boss" or null), coinEarn, offered and stored
      prices, attack price, every ally and enemy (kind, lv, slot, hp, maxHp, atk, alive) in
      creation order, the saved board text, how often the result screen opened and, while it
      is open, what it shows (win, coinEarn paid, coinBonus under the arrow, the titles shown,
      textCoinEarn, textCoinClaim, textLvComplete and lvCompleteShown, claim and noThanks),
      the open popups, oldest first, until their closing ends (settings with its sound
      state, rate with its stars, cards with its tab, the list's scroll position and travel
      and each cell of the tab: kind, lv, name, unlocked, hp, atk, inView; newCard with its
      title, cardName, hp, atk and whether the screen is dimmed), "buttons" (every button name above: shown on screen or
      not), "covered" (the shown ones a press would not reach, and what covers them), the
      new-card popups, the tutorial (as "tap" prints it), the game time and "ads": started, the
      pacing clock nextAdsTime and count nextGameCount, isCaching, waiting rewarded requests,
      the advertisement onScreen, the interstitial and rewarded load states, banner shown,
      loads started and the outbox (analytics events not yet delivered); "render": what the
      window's world pass would submit for this frame (parts, batches, shadowBatches and
      drawCalls: one per batch and per batch that casts a shadow; the UI and particles add a
      few more), so a change that multiplies the draw calls shows here.

The first action must be a launch; a later launch starts over.
)";
}

// The output stream is borrowed and must outlive the runner. The recorder callback captures this,
// so the object has to stay at its address from here until the destructor takes the callback out.
ScenarioRunner::ScenarioRunner(std::ostream& out, std::string baseFolder)
    : out_(out), baseFolder_(std::move(baseFolder)) {
    eventsToken_ = Mobkit::EventPipeline::Recorded().Add([this](const Mobkit::AnalyticsEvent& e) {
        // The event is stored rather than printed because the callback does not know the script
        // line that raised it. RunLine adds that number and writes the events once the action is
        // done.
        Json::Value line = Json::Value::object();
        line["event"] = e.name;
        const Json::Value j = e.ToJson();
        // The name already stands under "event"; the remaining members are copied under their own
        // names.
        for (auto& [key, value] : j.items())
            if (key != "name") line[key] = value;
        events_.push_back(std::move(line));
    });
}

// Without the removal, an event recorded later would call into a destroyed runner and push into
// its dead events_ list.
ScenarioRunner::~ScenarioRunner() {
    Mobkit::EventPipeline::Recorded().Remove(eventsToken_);
}

// Returns the number of failed lines, refused ones included, so zero means that all went well.
// Numbers start at 1 and also count blank and comment lines, which keeps them equal to the line
// numbers an editor shows.
int ScenarioRunner::Run(std::istream& in) {
    std::string text;
    int number = 0;
    // Lines are read with a cap: a longer one is kept only up to it (and then refused), so a
    // stray binary file or an endless line never takes the runner's memory.
    std::streambuf& buf = *in.rdbuf();
    for (;;) {
        text.clear();
        // any tells an empty line from the end of the input. For "a", an empty line and "b", the
        // second pass reads just the newline: any is true, the text is empty, and the line is
        // counted and then skipped. A last line without a newline still runs, and the pass after
        // it reads nothing and ends the loop.
        bool over = false, any = false;
        for (int ch = buf.sbumpc(); ch != std::char_traits<char>::eof(); ch = buf.sbumpc()) {
            any = true;
            if (ch == '\n') break;
            // Past the cap the bytes are dropped but still read up to the newline, or the tail of
            // a long line would be taken for the next script line. A line of exactly kMaxLineBytes
            // is still accepted.
            if (text.size() < kMaxLineBytes)
                text.push_back(static_cast<char>(ch));
            else
                over = true;
        }
        if (!any) break;
        ++number;
        if (over)
            RefuseLine(number, "the line is longer than " + std::to_string(kMaxLineBytes) + " bytes");
        else
            RunLine(text, number);
    }
    return failures_;
}

// Answers a line that is never parsed, so it cannot name an action. It raises failures_ itself
// because RunLine, which does the counting for other lines, is not reached.
void ScenarioRunner::RefuseLine(int lineNumber, const std::string& why) {
    Json::Value error;
    error["line"] = lineNumber;
    error["ok"] = false;
    error["error"] = why;
    ++failures_;
    out_ << Json::Dump(error) << '\n';
    out_.flush();
}

// Carries out one line from text to printed answer. A ScriptError from parsing, argument checks or
// a handler ends here as a failed answer, so one bad line does not stop the script.
void ScenarioRunner::RunLine(const std::string& raw, int lineNumber) {
    std::string text = raw;
    // A script with Windows line ends leaves a carriage return on each line. It has to go before
    // the blank test, which skips spaces and tabs only and would take the lone "\r" for content.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const size_t first = text.find_first_not_of(" \t");
    // Skipped lines get no answer at all, so the output can hold fewer answers than the script has
    // lines; match them by "line". A # after leading spaces or tabs counts as a comment too.
    if (first == std::string::npos || text[first] == '#') return;

    Json::Value out;
    out["line"] = lineNumber;
    // Declared outside the try so that the catch can still name the action. It stays empty when
    // the line failed before the action was read, and the answer then leaves "action" out.
    std::string action;
    try {
        std::string parseError;
        std::optional<Json::Value> line = Json::Parse(text, parseError);
        if (!line) throw ScriptError("not JSON: " + parseError);
        if (!line->is_object())
            throw ScriptError(std::string("a line must be a JSON object, not ") + Json::TypeName(*line));
        auto it = line->find("action");
        if (it == line->end()) throw ScriptError("missing member \"action\"");
        if (!it->is_string()) throw ScriptError("\"action\" must be a text, not " + Json::Dump(*it));
        action = it->get<std::string>();
        out["action"] = action;
        // Success is assumed up front: a handler touches "ok" only to fail, and the count further
        // down can rely on the member being there.
        out["ok"] = true;
        using Handler = void (ScenarioRunner::*)(const SimArgs&, Json::Value&);
        struct Entry {
            const char* name;
            std::vector<const char*> members;
            Handler run;
        };
        // Maps an action name to the members it may carry and the method that runs it. A new
        // action needs a row here, its name in the error text below and its description in Help.
        static const Entry kActions[] = {
            {"launch",
             {"seed", "screen", "prefs", "levelDesign", "frames", "ads", "remote", "cache"},
             &ScenarioRunner::Launch},
            {"press", {"button"}, &ScenarioRunner::Press},
            {"tap", {"at"}, &ScenarioRunner::Tap},
            {"scroll", {"by", "moves"}, &ScenarioRunner::Scroll},
            {"buy", {"kind", "for", "watch"}, &ScenarioRunner::Buy},
            {"drag", {"from", "to", "moves", "aim"}, &ScenarioRunner::Drag},
            {"fight", {}, &ScenarioRunner::Fight},
            {"run", {"seconds", "until", "maxSeconds"}, &ScenarioRunner::RunFrames},
            {"result", {"press", "watch"}, &ScenarioRunner::Result},
            {"ad", {"close", "failNext"}, &ScenarioRunner::Ad},
            {"dump", {}, &ScenarioRunner::Dump},
        };
        const Entry* entry = nullptr;
        for (const Entry& e : kActions)
            if (action == e.name) entry = &e;
        if (!entry)
            throw ScriptError(
                "unknown action " + Json::Dump(Json::Value(action)) +
                " (actions: launch, press, tap, scroll, buy, drag, fight, run, result, ad, dump)");
        // The row's member list goes along, so a misspelt member is reported instead of being
        // silently ignored.
        SimArgs args(*line, entry->members);
        // The other handlers dereference singletons such as BattleManager::instance without a null
        // test and rely on this check. Launch lowers the flag before it starts a game, so after a
        // failed start the script is held here until a launch succeeds.
        if (!launched_ && action != "launch")
            throw ScriptError("no game is running: the first action must be a launch");
        (this->*entry->run)(args, out);
    } catch (const ScriptError& e) {
        // Starts from a fresh object, so members the handler wrote before it threw do not appear
        // beside the error. Events raised up to the throw are still printed, since they are kept
        // apart from the answer.
        Json::Value error;
        error["line"] = lineNumber;
        if (!action.empty()) error["action"] = action;
        error["ok"] = false;
        error["error"] = e.what();
        out = std::move(error);
    }
    if (!out["ok"].get<bool>()) ++failures_;
    // The analytics events the line raised come first, in the order they were recorded.
    for (Json::Value& event : events_) {
        event["during"] = lineNumber;
        out_ << Json::Dump(event) << '\n';
    }
    // Emptied after each carried-out line, or the next answer would repeat these events under the
    // wrong number.
    events_.clear();
    out_ << Json::Dump(out) << '\n';
    // Flushing per line lets a program on the other end of a pipe read an answer before it sends
    // the next line, and keeps finished answers if the process dies later.
    out_.flush();
}

// A relative name is joined to the script's folder: "levels.json" with the base "scripts" opens
// "scripts/levels.json". An absolute name, or a runner without a base folder, uses the name as it
// stands.
std::string ScenarioRunner::ReadScriptFile(const std::string& name) const {
    const std::string path =
        (name.empty() || name.front() == '/' || baseFolder_.empty()) ? name : baseFolder_ + "/" + name;
    std::ifstream file(path, std::ios::binary);
    if (!file) throw ScriptError("cannot read the level design file " + Json::Dump(Json::Value(path)));
    // One byte over the cap is enough for the design check to refuse it with its size.
    std::string text(RecordCheck::kMaxDesignBytes + 1, '\0');
    // For a file shorter than the buffer the read ends early and sets the stream's fail state,
    // which is expected here. gcount tells how many bytes arrived, and the resize cuts off the
    // zero bytes behind them.
    file.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(file.gcount()));
    return text;
}

// Works in three stages: read the arguments into options, try the level design, then start the
// game. A ScriptError in the first two leaves launched_ as it was, so later lines go on with the
// game already running. A refused design does not throw; it is remembered and reported after the
// start.
void ScenarioRunner::Launch(const SimArgs& args, Json::Value& out) {
    // Everything is read and checked before the running game is thrown away.
    SimLaunchOptions options;
    // The range starts at 0, so the cast to unsigned cannot wrap a negative seed into a huge one.
    options.seed = static_cast<uint64_t>(args.Int("seed", 1, 0, INT64_MAX));
    if (args.Has("screen")) {
        const Json::Value& screen = args.Raw("screen");
        if (!screen.is_object())
            throw ScriptError("\"screen\" must be an object {\"width\", \"height\", \"dpi\"}");
        // The action table lists top-level members only, so the members inside "screen" are
        // checked by hand. A size left out keeps the default of SimLaunchOptions.
        for (auto it = screen.begin(); it != screen.end(); ++it)
            if (it.key() != "width" && it.key() != "height" && it.key() != "dpi")
                throw ScriptError("unknown member \"screen." + it.key() +
                                  "\" (screen takes: width, height, dpi)");
        if (screen.contains("width"))
            options.width =
                static_cast<int>(SimArgs::IntValue(screen["width"], "\"screen.width\"", 64, 8192));
        if (screen.contains("height"))
            options.height =
                static_cast<int>(SimArgs::IntValue(screen["height"], "\"screen.height\"", 64, 8192));
        if (screen.contains("dpi"))
            options.dpi = static_cast<float>(SimArgs::NumberValue(screen["dpi"], "\"screen.dpi\"", 1, 2000));
    }
    if (args.Has("prefs")) options.prefs = SimPrefs::Read(args.Raw("prefs"));
    // At least one frame is required because the first one lays out the level, which the answer
    // then describes. The default comes from the options object itself, so it is set in one place.
    options.firstFrames = static_cast<int>(args.Int("frames", options.firstFrames, 1, 1000));
    if (args.Has("ads")) {
        const Json::Value& ads = args.Raw("ads");
        if (!ads.is_object())
            throw ScriptError("\"ads\" must be an object {\"fill\", \"load\", \"script\", \"ecpm\", ...}");
        // A throwaway settings object is used just to collect complaints. The settings travel on
        // as text, so a mistake is found here, before the running game is dropped.
        Mobkit::AdNetworkSettings check;
        std::string problems;
        check.Apply(Json::Dump(ads), "\"ads\"", problems);
        // Apply appends its complaints to one text; the last two characters are cut as the
        // separator left after the final one.
        if (!problems.empty()) throw ScriptError(problems.substr(0, problems.size() - 2));
        options.ads = Json::Dump(ads);
    }
    if (args.Has("remote")) options.remote = SimRemote::ReadRemote(args.Raw("remote"));
    if (args.Has("cache")) options.cache = SimRemote::ReadCache(args.Raw("cache"));
    // Used both in messages and as the "design" member of the answer: "packed", "inline" or the
    // file name. With remote sync on it may be replaced further down by the place the design
    // really came from.
    std::string designSource = "packed";
    if (args.Has("levelDesign")) {
        const Json::Value& design = args.Raw("levelDesign");
        if (design.is_string()) {
            designSource = design.get<std::string>();
            options.lvDesign = ReadScriptFile(designSource);
        } else if (design.is_object()) {
            designSource = "inline";
            // An inline object is turned back into text so that it takes the same path as a file:
            // the same trial read here and the same option for the game.
            options.lvDesign = Json::Dump(design);
        } else {
            throw ScriptError("\"levelDesign\" must be a file name or a level design object");
        }
    }
    // The game falls back to the packed design on a bad one; the script should hear why.
    std::string designProblem;
    if (options.lvDesign) {
        // A trial read whose result is thrown away; only the verdict counts. There are three
        // outcomes: refused as a whole, read with some parts skipped, or read in full, which
        // leaves designProblem empty.
        ConfigLvDesign design;
        std::vector<std::string> skipped;
        std::string refusal;
        if (!RecordCheck::ReadDesign(*options.lvDesign, design, skipped, refusal)) {
            designProblem =
                "level design " + designSource + " rejected (" + refusal + "); the packed design is played";
        } else if (!skipped.empty()) {
            // Only the first skipped part is quoted and the rest are counted: three skipped parts
            // give the first one's text and "and 2 more".
            designProblem = "level design " + designSource + ": " + skipped.front();
            if (skipped.size() > 1) designProblem += " and " + std::to_string(skipped.size() - 1) + " more";
            designProblem += "; the rest is played";
        }
    }

    // Lowered before the start and raised only after success. If the start fails the earlier game
    // can no longer be relied on, and later actions are refused instead of touching a half-built
    // one.
    launched_ = false;
    const std::string failure = SimGame::Launch(options);
    if (!failure.empty()) throw ScriptError("the game did not start: " + failure);
    launched_ = true;

    out["seed"] = options.seed;
    out["screen"] = {{"width", options.width}, {"height", options.height}};
    out["design"] = designSource;
    // Counted from the configuration the game holds and not from the script's design, so after a
    // rejected design this is the level count of the design really played.
    out["levels"] = RemoteConfig::instance->configLvDesign.liLvData.size();
    if (options.remote || !options.cache.empty()) {
        // What the synchronisation ended with: fresh values from the server, or the cache.
        out["remote"] = RemoteConfig::instance->lastLoadWasNew() ? "fetched" : "not fetched, cached values";
        out["tunables"] = SimRemote::ChangedTunables();
        // With sync on, the server or the cache may have supplied the design, so the recorded
        // source replaces the script's own. When no source is recorded, designSource stands.
        auto from = RemoteConfig::instance->valueSources().find("LvDesign");
        if (from != RemoteConfig::instance->valueSources().end()) out["design"] = from->second;
        out["loadedAt"] = SimState::Seconds();  // game seconds: a time-out shows here
    }
    SimState::AddLevel(out);
    // Comes last and does not throw: the line fails, yet it still shows the level laid out, and
    // launched_ stays true so the script can go on.
    if (!designProblem.empty()) Fail(out, designProblem);
}

// Takes one of two roads. A card of the collection is pressed through SimCards and reports only
// its point and the state afterwards; a named button goes through SimButtons, with purchase
// details added when it is one of the shop's.
void ScenarioRunner::Press(const SimArgs& args, Json::Value& out) {
    const std::string name = args.Text("button", "");
    if (!args.Has("button")) throw ScriptError("missing member \"button\"");
    if (SimCards::IsCell(name)) {
        const Vec2 at = SimCards::PressCell(name);
        out["button"] = name;
        out["at"] = Json::Value::array({at.x, at.y});
        AddAfterPress(out);
        return;
    }
    if (!SimButtons::Known(name)) {
        std::string list;
        for (const std::string& n : SimButtons::Names()) list += (list.empty() ? "" : ", ") + n;
        throw ScriptError("no button is called " + Json::Dump(Json::Value(name)) + " (buttons: " + list +
                          ", and the collection's cards dinoCard1 ... dinoCard10, charCard1 ... charCard10)");
    }
    CharacterType kind = CharacterType::DINOSAUR;
    SimShop::Pay pay = SimShop::Pay::COINS;
    const bool purchase = SimShop::IsPurchase(name, kind, pay);
    // The picture of the shop must be taken before the press, since After works out the slot and
    // price by comparing with it. For other buttons it stays empty and is not read.
    const SimShop::Watch before = purchase ? SimShop::Before() : SimShop::Watch{};
    // Nothing is opened headless; the line says which address a press would have opened.
    struct Opener {
        std::vector<std::string> urls;
        Opener() {
            // The handler captures the address of this local object. Its destructor therefore
            // clears the handler on every way out, also when Press throws, or a later open would
            // write into a dead stack frame.
            Application::SetOpenUrlHandler([this](const std::string& url) {
                urls.push_back(url);
                Debug::Log("Application: open address " + url);
            });
        }
        ~Opener() { Application::SetOpenUrlHandler(nullptr); }
    } opener;
    const SimButtons::Pressed pressed = SimButtons::Press(name);
    out["button"] = name;
    AddPress(pressed, out);
    if (!opener.urls.empty()) out["opened"] = opener.urls;
    if (purchase) AddPurchase(SimShop::After(before, kind), out);
    AddAfterPress(out);
}

void ScenarioRunner::Tap(const SimArgs& args, Json::Value& out) {
    // Works out the screen centre from the current size, so it follows the "screen" given at
    // launch.
    Vec2 at{static_cast<float>(Screen::width) * 0.5f, static_cast<float>(Screen::height) * 0.5f};
    if (args.Has("at")) {
        const Json::Value& p = args.Raw("at");
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            throw ScriptError("\"at\" must be [x, y] in screen pixels from the bottom left");
        at = {p[0].get<float>(), p[1].get<float>()};
        // Written as a negated "inside" test so that a value that is not a number, for which each
        // comparison is false, is refused as well. The edges belong to the screen: x = 1080 is
        // accepted at a width of 1080.
        if (!(at.x >= 0 && at.y >= 0 && at.x <= static_cast<float>(Screen::width) &&
              at.y <= static_cast<float>(Screen::height)))
            throw ScriptError("\"at\" " + Json::Dump(p) + " lies outside the screen (" +
                              std::to_string(Screen::width) + " x " + std::to_string(Screen::height) + ")");
    }
    out["at"] = Json::Value::array({at.x, at.y});
    out["reached"] = SimButtons::Tap(at);
    // Read after the touch has run its frames, so it shows what the tutorial made of the touch and
    // not what it was waiting for.
    out["tutorial"] = SimState::TutorialState();
    AddAfterPress(out);
}

// The zero default for "by" is never scrolled with, because the next check demands the member. A
// zero written in the script is allowed.
void ScenarioRunner::Scroll(const SimArgs& args, Json::Value& out) {
    const auto by = static_cast<float>(args.Number("by", 0, -20000, 20000));
    if (!args.Has("by")) throw ScriptError("missing member \"by\"");
    const auto moves = static_cast<int>(args.Int("moves", 10, 1, 100));
    Json::Value scrolled = SimCards::Scroll(by, moves);
    // Copied member by member because assigning the whole object would wipe the "line", "action"
    // and "ok" that RunLine has already written.
    for (auto it = scrolled.begin(); it != scrolled.end(); ++it) out[it.key()] = it.value();
}

// Shared by Press, Buy and Fight. "waited" and "closedInterstitial" are written only when they
// happened, so their absence means no wait and no advertisement in the way. "frames" is taken as
// it stands; a caller that ran more frames must add them first.
void ScenarioRunner::AddPress(const SimButtons::Pressed& pressed, Json::Value& out) {
    out["at"] = Json::Value::array({pressed.at.x, pressed.at.y});
    out["frames"] = pressed.frames;
    if (pressed.waited > 0) out["waited"] = pressed.waited;
    if (pressed.closedInterstitial) out["closedInterstitial"] = true;
}

// Leaves "ok" alone, so a press that bought nothing is still a line carried out. "coin" is read
// from the store at this moment, which means the call belongs after the press and after any
// advertisement watched.
void ScenarioRunner::AddPurchase(const SimShop::Outcome& bought, Json::Value& out) {
    out["bought"] = bought.bought;
    if (bought.bought)
        out["slot"] = bought.slot;
    else
        out["reason"] = "no free ally slot";
    out["price"] = bought.price;
    out["coin"] = GlobalConfig::instance->GetCoin();
    out["nextPrice"] = bought.nextPrice;
}

// The stored balance comes from GlobalConfig and the shown one from BattleManager. They are
// separate values, so both are printed and a difference between them can be seen.
void ScenarioRunner::AddAfterPress(Json::Value& out) {
    out["phase"] = SimState::PhaseName();
    // Keeps a "coin" that an earlier step wrote, such as AddPurchase during a purchase, so the
    // handler's own figure wins.
    if (!out.contains("coin")) out["coin"] = GlobalConfig::instance->GetCoin();
    out["shownCoin"] = BattleManager::instance->Coin();
    out["popups"] = SimButtons::Popups();
    out["resultScreenOpen"] = SimState::ResultScreenOpen();
}

void ScenarioRunner::Buy(const SimArgs& args, Json::Value& out) {
    const std::string kindName = args.Choice("kind", "", {"DINOSAUR", "CHARACTER"}, true);
    const std::string payName = args.Choice("for", "coins", {"coins", "ad"});
    // Dereferenced without a test because Choice has already limited the text to two names. Both
    // must stay enumerators of CharacterType for this to hold.
    const CharacterType kind = *EnumFromName<CharacterType>(kindName);
    const SimShop::Pay pay = payName == "ad" ? SimShop::Pay::AD : SimShop::Pay::COINS;
    const bool watch = args.Choice("watch", "all", {"all", "none"}) == "all";
    if (args.Has("watch") && pay != SimShop::Pay::AD)
        throw ScriptError("\"watch\" goes with \"for\": \"ad\"");
    // The order matters: picture of the shop, press, advertisement, comparison. A unit paid for by
    // watching arrives only after the advertisement, so comparing earlier would miss it.
    const SimShop::Watch before = SimShop::Before();
    SimButtons::Pressed pressed = SimButtons::Press(SimShop::ButtonName(kind, pay));
    out["kind"] = kindName;
    out["for"] = payName;
    if (pay == SimShop::Pay::AD && watch) {
        Json::Value ad = Json::Value::object();
        // The watching time is added to the press, so "frames" covers the whole purchase: 3 frames
        // of pressing and 750 of watching are reported as 753.
        pressed.frames += SimAds::WatchRequested(ad);
        out["ad"] = ad;
    }
    AddPurchase(SimShop::After(before, kind), out);
    AddPress(pressed, out);
}

// Performs the drag first and then deduces what happened by comparing the slots before and after,
// rather than asking the game for a verdict. Units are told apart by their pointers.
void ScenarioRunner::Drag(const SimArgs& args, Json::Value& out) {
    BattleManager& bm = *BattleManager::instance;
    // Taken from the live slot list, so the accepted range follows the board: 15 slots allow 0 to
    // 14. The cast to signed comes before the subtraction, so an empty list gives -1 and not a
    // huge number.
    const int64_t lastSlot = static_cast<int64_t>(bm.liAllyPos.size()) - 1;
    const auto from = static_cast<int32_t>(args.RequiredInt("from", 0, lastSlot));
    const auto to = static_cast<int32_t>(args.RequiredInt("to", 0, lastSlot));
    const auto moves = static_cast<int32_t>(args.Int("moves", 6, 1, 100));
    const std::string aimName = args.Choice("aim", "unit", {"unit", "finger"});
    const SimPointer::Aim aim = aimName == "finger" ? SimPointer::Aim::FINGER : SimPointer::Aim::UNIT;

    // A popup still shrinking away would take the touch: the player waits for it to go.
    const int32_t waited = SimButtons::WaitForScreensToSettle();
    // A copy and not a reference: the drag changes the slot list, and the old contents are needed
    // to spot a unit that is new.
    const std::vector<BattleObj*> before = bm.liAllyPosObj;
    // Null when the slot is free. After the drag this pointer is only compared and never
    // dereferenced, since a merge may have destroyed the unit.
    const BattleObj* held = before[static_cast<size_t>(from)];
    // Worked out while the units still stand at their old places, and used only for the points in
    // the answer. It takes the same slots and aim as the drag itself; change both calls together.
    const SimPointer::Path path = SimPointer::Plan(from, to, aim);
    const int32_t frames = waited + SimPointer::Drag(from, to, moves, aim);

    // Read the outcome off the slots: where the held unit stands now, or which slot got a
    // unit that was not on the board before (the merged one).
    std::string outcome = "nothing";
    // -1 stands for no slot. It is what remains when there was nothing to lift or when no unit can
    // be found afterwards, and "unit" is then null.
    int32_t landed = -1;
    if (held) {
        for (size_t i = 0; i < bm.liAllyPosObj.size(); ++i)
            if (bm.liAllyPosObj[i] == held) landed = static_cast<int32_t>(i);
        // For a drag from 11 to 12: the held unit found on 12 is "moved", found on 11 it is
        // "returned". If it is on no slot, the search below looks for a newcomer, and finding one
        // on 12 means "merged".
        if (landed >= 0) {
            outcome = landed == from ? "returned" : "moved";
        } else {
            for (size_t i = 0; i < bm.liAllyPosObj.size(); ++i) {
                const BattleObj* now = bm.liAllyPosObj[i];
                // A slot counts as changed when it holds a unit other than the one it held before.
                // The size test comes first so that a list that has grown is not compared beyond
                // the end of the old copy.
                if (now && (i >= before.size() || now != before[i])) landed = static_cast<int32_t>(i);
            }
            outcome = landed >= 0 ? "merged" : "lost";
        }
    }
    out["from"] = from;
    out["to"] = to;
    out["aim"] = aimName;
    out["outcome"] = outcome;
    out["slot"] = landed;
    if (landed >= 0)
        out["unit"] = SimState::Unit(*bm.liAllyPosObj[static_cast<size_t>(landed)]);
    else
        out["unit"] = nullptr;
    out["frames"] = frames;
    out["pressAt"] = Json::Value::array({path.press.x, path.press.y});
    out["releaseAt"] = Json::Value::array({path.release.x, path.release.y});
    // Runs after the other members are set, so the failed line still carries the slots and pointer
    // points needed to look into it.
    if (outcome == "lost") Fail(out, "the held unit left the board and no merged unit took its place");
}

// Does not test the phase itself; it relies on Press to refuse a button that is not on screen. The
// living are counted after the frames of the press, so they describe the field once the button has
// had its effect.
void ScenarioRunner::Fight(const SimArgs& /*args*/, Json::Value& out) {
    BattleManager& bm = *BattleManager::instance;
    const SimButtons::Pressed pressed = SimButtons::Press("fight");
    out["phase"] = SimState::PhaseName();
    out["allies"] = AliveCount(bm.liObjAlly);
    out["enemies"] = AliveCount(bm.liObjEnemy);
    AddPress(pressed, out);
}

void ScenarioRunner::RunFrames(const SimArgs& args, Json::Value& out) {
    const bool timed = args.Has("seconds");
    // The two flags are equal when both members are given or neither is, so this one test refuses
    // both mistakes.
    if (timed == args.Has("until")) throw ScriptError("a run takes either \"seconds\" or \"until\"");
    if (timed && args.Has("maxSeconds"))
        throw ScriptError("\"maxSeconds\" goes with \"until\", not with \"seconds\"");
    const BattleManager& bm = *BattleManager::instance;
    int64_t frames = 0;
    std::string until;
    // Starts as true so that a timed run, which has no condition to miss, passes the failure test
    // at the end.
    bool reached = true;
    double limit = 0;
    if (timed) {
        const int64_t wanted = FramesFor(args.Number("seconds", 0, 0, kLongestRun));
        SimGame::Frames(static_cast<int>(wanted));
        frames = wanted;
    } else {
        until = args.Choice("until", "", {"result", "end"});
        limit = args.Number("maxSeconds", kDefaultMaxSeconds, 0, kLongestRun);
        const int64_t cap = FramesFor(limit);
        // Openings are counted rather than asking whether the screen is open. If it is already
        // open when the line starts, the run waits for the next opening. The "end" condition looks
        // at the present phase instead, so it is met after 0 frames when the battle is already
        // over.
        const int32_t opensBefore = SimState::ResultScreenOpens();
        auto done = [&] {
            return until == "end" ? bm.state == G_STATE::END : SimState::ResultScreenOpens() > opensBefore;
        };
        // The condition is tested before each frame and frames run one at a time, so the run stops
        // on the very frame that met it. With "maxSeconds" 0 no frame runs and the line just tells
        // whether the condition holds now.
        while (!done() && frames < cap) {
            SimGame::Frames(1);
            ++frames;
        }
        // Asked once more because the loop can also leave at the cap. A condition met on the last
        // permitted frame thus counts as reached.
        reached = done();
    }
    out["frames"] = frames;
    out["seconds"] = SecondsOf(frames);
    if (!timed) {
        out["until"] = until;
        out["reached"] = reached;
    }
    out["phase"] = SimState::PhaseName();
    // The outcome is given only while the battle is over; in other phases it is null, so bm.result
    // cannot be mistaken for a current one.
    if (bm.state == G_STATE::END)
        out["result"] = std::string(EnumName(bm.result));
    else
        out["result"] = nullptr;
    out["allies"] = AliveCount(bm.liObjAlly);
    out["enemies"] = AliveCount(bm.liObjEnemy);
    out["coinEarn"] = bm.coinEarn;
    out["shownCoin"] = bm.Coin();
    out["resultScreenOpens"] = SimState::ResultScreenOpens();
    out["time"] = SimState::Seconds();
    if (!reached)
        Fail(out, std::string(until == "end" ? "the battle did not end" : "the result screen did not open") +
                      " within " + Json::Dump(Json::Value(limit)) + " s");
}

// Presses one of the two buttons and, unless the advertisement is left on screen, runs frames
// until the following level is ready. The script's next line can then start with a drag or a
// purchase without a run in between.
void ScenarioRunner::Result(const SimArgs& args, Json::Value& out) {
    const std::string press = args.Choice("press", "", {"claim", "nothanks"}, true);
    const bool watch = args.Choice("watch", "all", {"all", "none"}) == "all";
    if (args.Has("watch") && press != "claim") throw ScriptError("\"watch\" goes with \"press\": \"claim\"");
    UIResult* screen = UIController::instance->uiResult;
    if (!SimState::ResultScreenOpen()) throw ScriptError("the result screen is not open");
    const BattleManager& bm = *BattleManager::instance;
    // The script's word "nothanks" differs in case from the button's name "noThanks", so it is
    // translated here.
    SimButtons::Pressed pressed = SimButtons::Press(press == "claim" ? "claim" : "noThanks");
    if (pressed.closedInterstitial) out["closedInterstitial"] = true;
    if (press == "claim") {
        Json::Value ad = Json::Value::object();
        if (watch) pressed.frames += SimAds::WatchRequested(ad);
        out["ad"] = ad;
        // Returns before the wait because the claim is still open while the advertisement is on
        // screen, and no level would be laid out. "ad" is then an empty object, and an "ad" line
        // can finish the job.
        if (!watch) {
            out["press"] = press;
            out["frames"] = pressed.frames;
            out["onScreen"] = SimAds::OnScreen();
            return;
        }
    }
    // The press leads to the next lay-out (a claim after its pay-out); wait for the screen to
    // be gone and the preparation back, so the next line starts from the new level.
    const int64_t cap = FramesFor(kResultSeconds);
    // Counting starts with the frames already spent, and the loop's limit is raised by the same
    // amount, so the ten seconds cover the wait alone. With 200 frames spent and a cap of 500, the
    // loop gives up at 700.
    int64_t frames = pressed.frames;
    // Both parts must hold: the phase says the board can be used again, and the inactive object
    // says the result screen is no longer there to take the next press.
    auto done = [&] { return bm.state == G_STATE::PREPARE && !screen->gameObject->activeInHierarchy(); };
    while (!done() && frames < cap + pressed.frames) {
        SimGame::Frames(1);
        ++frames;
    }
    out["press"] = press;
    // Read after the screen has closed, so closing it must leave coinBonus untouched. Declining
    // pays no bonus and gives 0.
    out["bonus"] = press == "claim" ? screen->coinBonus : 0.0f;
    out["frames"] = frames;
    SimState::AddLevel(out);
    if (!done())
        Fail(out, "the next level was not laid out within " + Json::Dump(Json::Value(kResultSeconds)) + " s");
}

// Has two separate uses: "failNext" only changes what the network will do later and runs no
// frames, while "close" runs the game until the advertisement is gone.
void ScenarioRunner::Ad(const SimArgs& args, Json::Value& out) {
    if (args.Has("close") == args.Has("failNext"))
        throw ScriptError("an ad line takes either \"close\" or \"failNext\"");
    Mobkit::HouseAdNetwork* network = SimAds::Network();
    if (!network) throw ScriptError("this run has no ad network of its own");
    if (args.Has("failNext")) {
        const std::string what = args.Choice("failNext", "", {"load", "display"});
        auto& script = network->settings().script;
        // Put at the front, ahead of outcomes still queued from the launch, which keep their
        // order. A queue of nofill, fill becomes display failure, nofill, fill after "display". Of
        // two such lines in a row, the later one takes effect first.
        script.push_front(what == "load" ? Mobkit::AdNetworkSettings::Outcome::NO_FILL
                                         : Mobkit::AdNetworkSettings::Outcome::DISPLAY_FAIL);
        out["failNext"] = what;
        out["ads"] = SimAds::State();
        return;
    }
    const std::string how = args.Choice("close", "", {"reward", "noReward", "rewardAfterClose"});
    // Choice has let only three words through, so the last branch can mean nothing but
    // "rewardAfterClose". A fourth word would need its own branch, or it would fall into that one.
    const SimAds::Close close = how == "reward"     ? SimAds::Close::REWARD
                                : how == "noReward" ? SimAds::Close::NO_REWARD
                                                    : SimAds::Close::REWARD_AFTER_CLOSE;
    Json::Value ad = Json::Value::object();
    // WaitFrames limits how long to wait for an advertisement to come up. The returned frames are
    // those this line ran, and what was shown lands in ad.
    const int32_t frames = SimAds::CloseAd(close, SimAds::WaitFrames(), ad);
    for (auto& [key, value] : ad.items()) out[key] = value;
    out["frames"] = frames;
    AddAfterPress(out);
    out["ads"] = SimAds::State();
    out["tunables"] = SimRemote::ChangedTunables();
}

// Only reads: no frame is run, so a dump between two actions does not move the game on. The
// members added after the copy replace any of the same name in the state.
void ScenarioRunner::Dump(const SimArgs& /*args*/, Json::Value& out) {
    Json::Value state = SimState::Dump();
    for (auto it = state.begin(); it != state.end(); ++it) out[it.key()] = it.value();
    out["ads"] = SimAds::State();
    out["tunables"] = SimRemote::ChangedTunables();
    out["render"] = RenderBudget();
}

Json::Value ScenarioRunner::RenderBudget() {
    const Camera* camera = Camera::main();
    // Answers null instead of zeros when no camera is active, so "nothing can be drawn" is not
    // confused with a frame that has no parts.
    if (camera == nullptr || !camera->isActiveAndEnabled()) return nullptr;
    // Kept between dumps like the window's, so shapes seen before are found, not rebuilt.
    static DrawPlan plan;
    // A frame number of its own, raised before each use so that no two builds share one; it is
    // unrelated to the game's time. Like the plan it is static and carries on across a new launch.
    static int64_t frame = 0;
    plan.Build(*camera, ++frame);
    const DrawPlan::Budget b = plan.budget(true, false);
    Json::Value v;
    v["parts"] = b.slots;
    v["batches"] = b.batches;
    v["shadowBatches"] = b.shadowBatches;
    v["drawCalls"] = b.drawCalls;
    return v;
}
