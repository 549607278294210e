// The remote configuration end to end: the real start-up (hook, services' check, holder,
// loading screen) against a loopback HTTP or HTTPS server, the merge of what it sends, the
// cache a later launch starts from, and every way a fetch can fail.
#include <gtest/gtest.h>

#include <clocale>
#include <locale>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "app/sim/SimHttpClient.h"
#include "content/GameScenes.h"
#include "content/SceneTunables.h"
#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine_test_util.h"
#include "http_test_server.h"
#include "log_capture.h"
#include "mobkit/Runner.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "process_test_util.h"
#include "records/RemoteConfig.h"
#include "remoteconfig/RemoteConfigService.h"
#include "remoteconfig/RemoteConfigSettings.h"
#include "remoteconfig/ServicesBootstrap.h"
#include "screens/UIController.h"

namespace {

using Settings = RemoteConfigSettings;

// Serves whatever the test puts in `status` and `body` at /config.json.
struct ConfigServer {
    explicit ConfigServer(testhttp::Server& s) : server(s) {
        server.http().Get("/config.json", [this](const httplib::Request&, httplib::Response& res) {
            std::lock_guard<std::mutex> lock(mutex);
            ++requests;
            if (hang) {
                mutex.unlock();
                server.WaitForRelease();
                mutex.lock();
            }
            res.status = status;
            res.set_content(body, "application/json");
        });
    }
    // The server stops before what its handler reads goes away.
    ~ConfigServer() { server.Stop(); }
    void Serve(int s, std::string b) {
        std::lock_guard<std::mutex> lock(mutex);
        status = s;
        body = std::move(b);
    }
    testhttp::Server& server;
    std::mutex mutex;
    int status = 200;
    std::string body = R"({"entries":{}})";
    bool hang = false;
    int requests = 0;
};

class RemoteSyncTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::Set(1080, 2340, 440);
        std::string error;
        previousHttp_ = Http::SetClient(OpenHttpClient(error));
        ASSERT_TRUE(Http::available()) << error;
    }
    void TearDown() override {
        for (const char* k : {Settings::kUrlSetting, Settings::kCaSetting, Settings::kTimeoutSetting})
            Application::ClearSetting(k);
        EngineTest::TearDown();
        Http::SetClient(std::move(previousHttp_));
    }
    // One launch of the game with the store as it is: returns once "GamePlay" has opened.
    void Launch(const std::string& url) {
        Engine::Reset();
        if (url.empty())
            Application::ClearSetting(Settings::kUrlSetting);
        else
            Application::SetSetting(Settings::kUrlSetting, url);
        loadedCount = 0;
        RemoteConfigSDK::AddOnLoaded([this] { ++loadedCount; });
        GameScenes::RegisterAll();
        Mobkit::Runner::Run();
        SceneManager::LoadScene(GameScenes::FirstScene());
        ASSERT_TRUE(testhttp::FramesUntil([] { return SceneManager::activeSceneName() == "GamePlay"; }))
            << "the game scene never opened";
        Frames(3);
        ASSERT_NE(RemoteConfig::instance, nullptr);
    }
    RemoteConfig& rc() { return *RemoteConfig::instance; }
    std::map<std::string, PrefValue> Cache() {
        std::map<std::string, PrefValue> out;
        for (const auto& [k, v] : prefs.store().values())
            if (k.rfind("rc_", 0) == 0) out[k] = v;
        return out;
    }

    ScopedMemoryPrefs prefs;
    int loadedCount = 0;
    std::unique_ptr<IHttpClient> previousHttp_;
};

// The fetched values and the conversions, one document per case.
TEST_F(RemoteSyncTest, TheServersValuesAreMergedByNameAndCached) {
    testhttp::Server server;
    ConfigServer config(server);
    ASSERT_TRUE(server.Start());
    // Unchanged fields keep the start-up scene's values.
    constexpr float kAtk = SceneTunables::kAtkPrice, kRatio = SceneTunables::kCoinSpawnRatio;
    struct Case {
        const char* document;
        int32_t startCoin;
        float atkPrice;
        bool enableRemoteSync;
        int32_t lvShowRate;
        float adWait;
        float spawnRatio;
    } cases[] = {
        // plain values: a text, a JSON number, a boolean field from an integer
        {R"({"entries":{"StartCoin":"45","atkPrice":"2.5","enableRemoteSync":"2","LvShowRate":7}})", 45, 2.5f,
         false, 7, 10, kRatio},
        // what does not read as the field's type leaves it as it was
        {R"({"entries":{"StartCoin":"45.5","atkPrice":"2,5","enableRemoteSync":"true","LvShowRate":"x"}})",
         500, kAtk, true, 2, 10, kRatio},
        // NewUserParams holds keys back, already in this fetch and in grouped members
        {R"({"entries":{"StartCoin":"45","NewUserParams":"StartCoin,LvShowRate","LvShowRate":"9","atkPrice":"3","Settings":"{\"StartCoin\":3,\"Ad_WaitDuzTime\":11}"}})",
         500, 3, true, 2, 11, kRatio},
        // grouped keys, as text or as an object; numbers in the invariant format
        {R"({"entries":{"Ad_Settings":"{\"WaitDuzTime\":12,\"DelayBetweenFS\":40,\"Nothing\":1}","CoinSettings":{"SpawnRatio":"1.5"}}})",
         500, kAtk, true, 2, 12, 1.5f},
        // a direct key keeps the low 32 bits of a 64-bit number; a grouped member must fit 32
        {R"({"entries":{"StartCoin":"4294967341","Lv_Settings":"{\"ShowRate\":4294967341}"}})", 45, kAtk,
         true, 2, 10, kRatio},
        // the later of a direct key and a grouped member wins
        {R"({"entries":{"Ad_WaitDuzTime":"5","Ad_Settings":{"WaitDuzTime":6},"atkPrice":"7","Settings":{"atkPrice":8}}})",
         500, 8, true, 2, 6, kRatio},
    };
    // A device whose number format uses a decimal comma.
    struct Comma : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new Comma));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        prefs.store() = MemoryPrefsStore();
        config.Serve(200, c.document);
        Launch(server.Url("/config.json"));
        EXPECT_EQ(loadedCount, 1);
        EXPECT_TRUE(rc().lastLoadWasNew());
        EXPECT_EQ(rc().StartCoin, c.startCoin);
        EXPECT_EQ(rc().atkPrice, c.atkPrice);
        EXPECT_EQ(rc().enableRemoteSync, c.enableRemoteSync);
        EXPECT_EQ(rc().LvShowRate, c.lvShowRate);
        EXPECT_EQ(rc().Ad_WaitDuzTime, c.adWait);
        EXPECT_EQ(rc().CoinSpawnRatio, c.spawnRatio);
        std::map<std::string, PrefValue> cache = Cache();
        EXPECT_EQ(cache["rc_StartCoin"], PrefValue(c.startCoin));
        EXPECT_EQ(cache["rc_atkPrice"], PrefValue(c.atkPrice));
        EXPECT_EQ(cache["rc_enableRemoteSync"], PrefValue(c.enableRemoteSync ? 1 : 0));
    }
    std::locale::global(previous);
}

TEST_F(RemoteSyncTest, AFetchOfOneKeyCachesEveryFieldAndTheNextLaunchOfflineHasThem) {
    testhttp::Server server;
    ConfigServer config(server);
    ASSERT_TRUE(server.Start());
    config.Serve(200, R"({"entries":{"LvShowRate":"6","StartCoin":"777"}})");
    Launch(server.Url("/config.json"));
    std::map<std::string, PrefValue> cache = Cache();
    EXPECT_EQ(cache.size(), 30u) << "every synchronised field, not only the fetched ones";
    EXPECT_EQ(cache["rc_LvShowRate"], PrefValue(6));
    EXPECT_EQ(cache["rc_TimeDelayNoThank"], PrefValue(5.0f));
    EXPECT_EQ(cache["rc_ZSelected"], PrefValue(rc().ZSelected)) << "the scene's value is cached too";
    EXPECT_EQ(cache["rc_LvDesign"], PrefValue(std::string()));
    // The first launch grants the fetched starting coins, and the HUD shows them.
    ASSERT_NE(UIController::instance, nullptr);
    EXPECT_EQ(UIController::instance->textCoin->text, "777");

    LogCapture log;
    Launch("http://127.0.0.1:" + std::to_string(testhttp::ClosedPort()) + "/config.json");
    EXPECT_EQ(loadedCount, 1);
    EXPECT_FALSE(rc().lastLoadWasNew());
    EXPECT_EQ(rc().LvShowRate, 6);
    EXPECT_EQ(rc().StartCoin, 777);
    EXPECT_EQ(rc().valueSources().at("LvShowRate"), "cache");
    EXPECT_EQ(Cache(), cache) << "a failed fetch leaves the cache alone";
    EXPECT_EQ(log.Count("RemoteConfig: fetch failed (no connection"), 1);
}

TEST_F(RemoteSyncTest, EveryFailedFetchStartsWithTheCacheAndLeavesIt) {
    testhttp::Server server;
    ConfigServer config(server);
    ASSERT_TRUE(server.Start());
    testhttp::Authority authority;
    testhttp::Server tls(authority);
    ConfigServer tlsConfig(tls);
    ASSERT_TRUE(tls.Start());
    tlsConfig.Serve(200, R"({"entries":{"StartCoin":"99"}})");
    const std::string closed = "http://127.0.0.1:" + std::to_string(testhttp::ClosedPort()) + "/config.json";
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string url;
        const char* logged;
    } cases[] = {
        {"404", 404, "{}", server.Url("/config.json"), "fetch failed (HTTP 404)"},
        {"500", 500, "{}", server.Url("/config.json"), "fetch failed (HTTP 500)"},
        {"garbage", 200, "<html>", server.Url("/config.json"), "the document is not JSON"},
        {"no entries", 200, R"({"values":{"StartCoin":"1"}})", server.Url("/config.json"),
         "no \"entries\" object"},
        {"entries not an object", 200, R"({"entries":["StartCoin"]})", server.Url("/config.json"),
         "no \"entries\" object"},
        {"over 1 MiB", 200, R"({"entries":{"IronSourceSegment":")" + std::string(1 << 20, 'x') + "\"}}",
         server.Url("/config.json"), "answer too large"},
        {"refused", 200, "{}", closed, "fetch failed (no connection"},
        {"untrusted certificate", 200, "{}", tls.Url("/config.json"), "fetch failed (TLS failure"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prefs.store() = MemoryPrefsStore();
        PlayerPrefs::SetInt("rc_StartCoin", 321);
        PlayerPrefs::SetFloat("rc_atkPrice", 50);
        const std::map<std::string, PrefValue> before = Cache();
        config.Serve(c.status, c.body);
        LogCapture log;
        Launch(c.url);
        EXPECT_EQ(loadedCount, 1);
        EXPECT_FALSE(rc().lastLoadWasNew());
        EXPECT_EQ(rc().StartCoin, 321);
        EXPECT_EQ(rc().atkPrice, 50.0f);
        EXPECT_EQ(Cache(), before);
        EXPECT_EQ(log.Count(c.logged), 1) << (log.lines.empty() ? "" : log.lines.back());
    }
}

TEST_F(RemoteSyncTest, HttpsWithTheTrustedCaAndAServerThatNeverAnswers) {
    testhttp::Authority authority;
    testhttp::Server tls(authority);
    ConfigServer config(tls);
    ASSERT_TRUE(tls.Start());
    config.Serve(200, R"({"entries":{"StartCoin":"99"}})");
    Application::SetSetting(Settings::kCaSetting, authority.caFile);
    Launch(tls.Url("/config.json"));
    EXPECT_EQ(rc().StartCoin, 99);
    EXPECT_EQ(rc().valueSources().at("StartCoin"), "server");

    config.hang = true;
    Application::SetSetting(Settings::kTimeoutSetting, "0.3");
    LogCapture log;
    Launch(tls.Url("/config.json"));
    EXPECT_EQ(loadedCount, 1);
    EXPECT_EQ(rc().StartCoin, 99) << "the cached value";
    EXPECT_EQ(log.Count("fetch failed (time-out: no answer within 0.3 s)"), 1);
}

TEST_F(RemoteSyncTest, AnAddressThatIsNotHttpsIsRefusedAndCountsAsNotReady) {
    struct Case {
        const char* url;
        bool usable;
    } cases[] = {
        {"https://config.example.com/rumblox.json", true},
        {"http://127.0.0.1:8080/c.json", true},
        {"http://localhost/c.json", true},
        {"http://[::1]:9/c", true},
        {"http://config.example.com/c.json", false},
        {"http://127.0.0.1.example.com/c.json", false},
        {"http://127.0.0.1@example.com/c.json", false},
        {"https://user:pw@config.example.com/c.json", false},
        {"ftp://127.0.0.1/c.json", false},
        {"file:///etc/passwd", false},
        {"config.example.com/c.json", false},
        {"https://exa mple.com/", false},
        {"/remote_config.json", false},  // only the web page has an origin of its own
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_EQ(Settings::UsableAddress(c.url, false, reason), c.usable) << c.url << ": " << reason;
    }
    std::string reason;
    EXPECT_TRUE(Settings::UsableAddress("/remote_config.json", true, reason));
    EXPECT_FALSE(Settings::UsableAddress("//evil.example.com/c.json", true, reason));

    PlayerPrefs::SetInt("rc_StartCoin", 321);
    LogCapture log;
    Launch("http://config.example.com/c.json");
    EXPECT_EQ(loadedCount, 1);
    EXPECT_EQ(rc().StartCoin, 321);
    EXPECT_EQ(ServicesBootstrap::status(), ServicesStatus::FAILED);
    EXPECT_EQ(log.Count("address from --config-url refused (plain http to a host that is not this machine"),
              1);
    for (const std::string& line : log.lines)
        EXPECT_EQ(line.find("config.example.com"), std::string::npos) << line;
}

TEST_F(RemoteSyncTest, AServersLevelDesignIsPlayedAndCachedAndAnUnusableOneNeverReplacesIt) {
    testhttp::Server server;
    ConfigServer config(server);
    ASSERT_TRUE(server.Start());
    const std::string design =
        R"({"liLvData":[{"lv":1,"liAOData":[{"type":"DINOSAUR","lv":2,"posIndex":5}],"liEOData":[{"type":"DINOSAUR","lv":1,"posIndex":7},{"type":"DINOSAUR","lv":1,"posIndex":15}],"lvInfo":1}]})";
    config.Serve(200, std::string(R"({"entries":{"LvDesign":)") + Json::Dump(Json::Value(design)) + "}}");
    LogCapture log;
    Launch(server.Url("/config.json"));
    ASSERT_EQ(rc().configLvDesign.liLvData.size(), 1u);
    EXPECT_EQ(rc().configLvDesign.liLvData[0].liEOData, (std::vector<BObjData>{{"DINOSAUR", 1, 7}}));
    EXPECT_EQ(log.Count("level design from the server's LvDesign: level 1, enemy 2 skipped "
                        "(liLvData[0].liEOData[1].posIndex: slot 15 outside 0..14)"),
              1);
    EXPECT_EQ(std::get<std::string>(Cache()["rc_LvDesign"]), design);

    // Next launch the server sends something that is no design: refused, the cached one stays.
    config.Serve(200, R"({"entries":{"LvDesign":"{\"levels\":[]}","StartCoin":"12"}})");
    LogCapture log2;
    Launch(server.Url("/config.json"));
    EXPECT_EQ(rc().StartCoin, 12) << "the other keys still apply";
    ASSERT_EQ(rc().configLvDesign.liLvData.size(), 1u);
    EXPECT_EQ(rc().LvDesign, design);
    EXPECT_EQ(std::get<std::string>(Cache()["rc_LvDesign"]), design);
    EXPECT_EQ(
        log2.Count(
            "LvDesign text refused (not a level design: no liLvData list); keeping the previous design"),
        1);
}

// Frames are dear at the start (a phone's browser draws the loading screen at full size for
// each), so the fetch chain spends none of its own: with an answer that is there on the frame
// after it was asked for, the check answers on the second frame, the document arrives on the
// third and ends the loading there, where the loading screen sees it and loads the game scene
// over a frame: the fourth frame is the game's. (A frame per step made it the sixth.)
TEST_F(RemoteSyncTest, WithAPromptAnswerTheGameSceneIsTheFourthFrame) {
    Http::SetClient(std::make_unique<SimHttpClient>(R"({"entries":{"StartCoin":"45"}})"));
    Engine::Reset();
    Application::SetSetting(Settings::kUrlSetting, "https://config.example/config.json");
    GameScenes::RegisterAll();
    Mobkit::Runner::Run();
    SceneManager::LoadScene(GameScenes::FirstScene());
    int frames = 0;
    while (SceneManager::activeSceneName() != "GamePlay" && frames < 50) {
        Engine::Tick(0.02f);
        ++frames;
    }
    EXPECT_EQ(frames, 4);
    ASSERT_NE(RemoteConfig::instance, nullptr);
    EXPECT_EQ(rc().StartCoin, 45) << "the fetched value, not the cached or built-in one";
}

// A child rewrites the whole cache again and again, each time with the values of one
// generation, and is killed at some moment of a write (a spread of delays after a report). The
// file must hold one generation whole.
TEST(RemoteConfigCache, AKillDuringTheWriteLeavesTheOldCacheOrTheNewOne) {
    for (int delayMs : {1, 4, 8, 13, 19, 27}) {
        SCOPED_TRACE("killed " + std::to_string(delayMs) + " ms after a report");
        TempDir dir;
        const std::string path = dir.path + "/" + SqlitePrefsStore::fileName;
        int readFd = -1;
        pid_t child = ForkWithPipe(readFd, [&](int wfd) {
            std::string error;
            auto store = SqlitePrefsStore::Open(path, error);
            if (!store) _exit(2);
            PlayerPrefs::SetStore(std::move(store));
            RemoteConfig rc;
            for (int32_t g = 1; g < 100000; ++g) {
                rc.StartCoin = g;
                rc.atkPrice = static_cast<float>(g);
                rc.IronSourceSegment = "generation " + std::to_string(g);
                rc.UpdateBannerSize = -g;
                rc.SaveToPrefs();
                unsigned char done = 1;
                if (write(wfd, &done, 1) != 1) _exit(3);
            }
        });
        ASSERT_GE(child, 0);
        int reported = 0;
        unsigned char byte;
        while (reported < 3 && read(readFd, &byte, 1) == 1) ++reported;
        ASSERT_EQ(reported, 3) << "the child stopped early";
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ASSERT_TRUE(KillAndReap(child));
        close(readFd);

        std::string error;
        auto store = SqlitePrefsStore::Open(path, error);
        ASSERT_TRUE(store) << error;
        const int32_t g = store->GetInt("rc_StartCoin", 0);
        EXPECT_GE(g, reported) << "every reported write is there";
        EXPECT_EQ(store->GetFloat("rc_atkPrice", 0), static_cast<float>(g));
        EXPECT_EQ(store->GetString("rc_IronSourceSegment", ""), "generation " + std::to_string(g));
        EXPECT_EQ(store->GetInt("rc_UpdateBannerSize", 0), -g);
    }
}

// Number texts are read in one invariant decimal form, whatever the process's C locale says.
TEST(RemoteConfigNumbers, OnlyPlainDecimalsInRangeAreNumbers) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"2.5", 2.5},  {" -0.25\t", -0.25}, {"+7", 7.0},  {".5", 0.5}, {"1e3", 1000.0},
        {"2,5", {}},   {"1.5x", {}},        {"0x10", {}}, {"inf", {}}, {"nan", {}},
        {"1e400", {}}, {"1e-400", {}},      {"1e", {}},   {"", {}},    {"1 2", {}},
    };
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    const std::string saved = previous ? previous : "C";
    // A decimal-comma C locale where the machine has one; the plain C locale otherwise.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "C"})
        if (std::setlocale(LC_NUMERIC, name)) break;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(RemoteConfigService::ReadDouble(c.text), c.value);
    }
    std::setlocale(LC_NUMERIC, saved.c_str());
}

}  // namespace
