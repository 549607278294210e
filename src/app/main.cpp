// The game: parses its options, picks the back end this build and those options call for (no
// window, a desktop window, an off-screen picture, a browser canvas), hands it the game's start
// (the first scene) and its frame loop, and shuts the engine down when it returns.
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>

#include "app/game/ScriptedInput.h"
#include "app/game/StartupTimings.h"
#include "content/GameScenes.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/SceneManager.h"
#include "engine/StartupClock.h"
#include "mobkit/Runner.h"
#include "platform/BackEnd.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/PrefsStorage.h"
#if defined(__EMSCRIPTEN__)
#include "platform/web/WebApp.h"
#elif defined(RUMBLOX_HAS_WINDOW)
#include "platform/desktop/DesktopApp.h"
#endif

namespace {
constexpr const char* kUsage =
    "Rumblox! - merge units, then watch them fight.\n"
    "\n"
    "usage: rumblox [options]\n"
    "  --headless            run the game without a window (tools, smoke tests)\n"
    "  --frames N            frames to run: headless (default 600) or before a screenshot (default 30)\n"
    "  --screenshot FILE     render off screen at the phone's size, write FILE (PNG) after --frames, exit\n"
    "  --size WxH            the phone's size in pixels (default 540x1170)\n"
    "  --data-dir DIR        folder of the saved progress (default: the XDG data folder)\n"
    "  --mute                no sound\n"
    "  --antialias MODE      how the window smooths edges: auto (default: 4x samples on a graphics\n"
    "                        card, a pass over the picture on a software GL), msaa, post or off\n"
    "  --stats [N]           every N frames (default 120) log the GL calls and renderer CPU time\n"
    "  --script STEPS        pointer events at frames, e.g. \"40:tap:270,1060;90:drag:270,690,350,690,20\"\n"
    "                        (F:down|move|up|tap:X,Y or F:drag:X0,Y0,X1,Y1,N; pixels from the top left)\n"
    "  --ads SETTINGS        the ad network: "
    "\"load=0.8,fill=0.9,seed=1,script=nofill+fill,ecpm=10,video=15\"\n"
    "  --collector URL       where analytics batches are posted (https, or http to 127.0.0.1)\n"
    "  --collector-ca FILE   a PEM certificate authority trusted for the collector\n"
    "  --events-log FILE     also append every analytics event to FILE, one JSON line each\n"
    "  --config-url URL      the remote configuration's address (https, or http to this machine)\n"
    "  --config-ca FILE      a CA certificate file trusted besides the system's, for that address\n"
    "  --config-timeout S    seconds the remote configuration may take (default 4)\n"
    "  --timings             log where the start went, phase by phase, once the first \"GamePlay\"\n"
    "                        frame is drawn; headless, quit then\n"
    "  --help                this text\n";

void StartGame() {
    ScriptedInput::InstallFromSettings();
    std::string httpError;
    Http::SetClient(OpenHttpClient(httpError));
    if (!Http::available())
        Debug::LogWarning("Http: " + httpError + "; the game starts without its online services");
    Mobkit::Runner::Run();
    StartupTimings::InstallFromSettings(Application::HasSetting("headless"));
    GameScenes::RegisterAll();
    SceneManager::LoadScene(GameScenes::FirstScene());
}

// The settings, from the command line natively and, in a developer web build, from the page's
// address. False when the program has nothing more to do (--help).
bool ParseOptions(int argc, char** argv) {
#if defined(__EMSCRIPTEN__) && !defined(RUMBLOX_WEB_DEV_OPTIONS)
    // The page's address is anybody's link: a release page takes no options from it (they
    // would play input for the player, point the rate popup elsewhere or switch on cheats).
    (void)argv;
    if (argc > 1) Debug::LogWarning("Web: this page takes no options from its address; ignored");
#else
    // Natively the command line is the user's own; a developer web build (made with
    // RUMBLOX_WEB_DEV_OPTIONS) takes the same options from its address, for the browser tests.
    Application::ParseCommandLine(argc, argv);
#endif
    if (Application::HasSetting("help")) {
        std::fputs(kUsage, stdout);
        return false;
    }
    return true;
}

// 0 (the back end's own) when the setting is absent or not a positive number.
int FramesSetting() {
    if (!Application::HasSetting("frames")) return 0;
    const std::string text = Application::GetSetting("frames");
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || v < 1 || v > 10'000'000) {
        Debug::LogWarning("Setting --frames \"" + text + "\" is not a positive number; using the default");
        return 0;
    }
    return static_cast<int>(v);
}

BackEndOptions BackEndOptionsFromSettings() {
    BackEndOptions options;
    options.frames = FramesSetting();
    if (Application::HasSetting("size")) {
        int w = 0, h = 0;
        const std::string size = Application::GetSetting("size");
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) == 2 && w >= 64 && h >= 64 && w <= 8192 && h <= 8192) {
            options.width = w;
            options.height = h;
        } else {
            Debug::LogWarning("Setting --size \"" + size + "\" is not WxH; using 540x1170");
        }
    }
    options.screenshotPath = Application::GetSetting("screenshot");
    options.audio = !Application::HasSetting("mute");
    if (Application::HasSetting("antialias")) {
        const std::string mode = Application::GetSetting("antialias");
        if (mode == "auto" || mode == "msaa" || mode == "post" || mode == "off")
            options.antialias = mode;
        else
            Debug::LogWarning("Setting --antialias \"" + mode + "\" is not auto, msaa, post or off; using auto");
    }
    return options;
}

// Null when this build has no back end for the options (a build without a window, asked for one).
const BackEnd* PickBackEnd(const BackEndOptions& options) {
#if defined(__EMSCRIPTEN__)
    (void)options;
    return &kWebBackEnd;
#else
    if (Application::HasSetting("headless")) return &kHeadlessBackEnd;
#if defined(RUMBLOX_HAS_WINDOW)
    return options.screenshotPath.empty() ? &kDesktopBackEnd : &kScreenshotBackEnd;
#else
    (void)options;
    return nullptr;
#endif
#endif
}

// Objects go while the engine's registries still exist: static destruction order across
// files is unspecified, and a collider outliving the collider list would touch freed memory.
int ShutDown(const BackEnd& backEnd, int exitCode) {
    PlayerPrefs::Save();
    Engine::Reset();
    if (exitCode != 0)
        std::fprintf(stderr, "rumblox: the %s back end ended with code %d\n", backEnd.name, exitCode);
    return exitCode;
}
}  // namespace

int main(int argc, char** argv) {
    StartupTimings::MarkProcessStart();
    if (!ParseOptions(argc, argv)) return 0;
    const BackEndOptions options = BackEndOptionsFromSettings();
    const BackEnd* backEnd = PickBackEnd(options);
    if (backEnd == nullptr) {
        std::fputs("rumblox: this build has no window; run it with --headless\n", stderr);
        return 1;
    }
    const std::string dataDir = Application::GetSetting("data-dir", DefaultDataFolder());
#if defined(__EMSCRIPTEN__)
    PlayerPrefs::SetStore(OpenPrefsStore(dataDir));
    StartupClock::Mark("store opened");
    return ShutDown(*backEnd, backEnd->run(options, StartGame));
#else
    // The store opens while the back end opens its window (a first launch creates the file and
    // waits for the disk): nothing reads the progress before the game starts.
    auto store = std::async(std::launch::async, [dataDir] { return OpenPrefsStore(dataDir); });
    const int exitCode = backEnd->run(options, [&store] {
        PlayerPrefs::SetStore(store.get());
        StartupClock::Mark("store ready");
        StartGame();
    });
    if (store.valid()) PlayerPrefs::SetStore(store.get());  // the back end ended before the game started
    return ShutDown(*backEnd, exitCode);
#endif
}
