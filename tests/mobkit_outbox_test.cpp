// The analytics outbox and its delivery against real loopback collectors: a collector that is
// down, slow or answers 500 loses nothing; a kill between queueing and delivery loses nothing;
// what a collector took with a 2xx is never sent again; a full outbox drops its oldest.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Debug.h"
#include "engine/Json.h"
#include "engine/Time.h"
#include "engine_test_util.h"
#include "http_test_server.h"
#include "log_capture.h"
#include "mobkit/AttributionSdk.h"
#include "mobkit/EventPipeline.h"
#include "platform/http/HttpClient.h"
#include "platform/storage/SqlitePrefsStore.h"
#include "prefs_test_util.h"

namespace {

using Mobkit::EventPipeline;

// A collector that keeps every line it took, answering with the statuses it is given in turn
// (then 200).
struct Collector {
    testhttp::Server server;
    std::mutex mutex;
    std::vector<int> statuses;
    std::vector<Json::Value> taken;
    std::atomic<int> requests{0};
    std::atomic<bool> hang{false};

    Collector() {
        server.http().Post("/events", [this](const httplib::Request& req, httplib::Response& res) {
            ++requests;
            if (hang) server.WaitForRelease();
            std::lock_guard<std::mutex> lock(mutex);
            const int status = statuses.empty() ? 200 : statuses.front();
            if (!statuses.empty()) statuses.erase(statuses.begin());
            res.status = status;
            if (status / 100 != 2) return;
            std::istringstream lines(req.body);
            std::string line, error;
            while (std::getline(lines, line))
                if (auto j = Json::Parse(line, error)) taken.push_back(*j);
        });
    }
    std::vector<std::string> Names() {
        std::lock_guard<std::mutex> lock(mutex);
        std::vector<std::string> out;
        for (const Json::Value& j : taken) out.push_back(j["name"].get<std::string>());
        return out;
    }
    size_t Taken() {
        std::lock_guard<std::mutex> lock(mutex);
        return taken.size();
    }
};

class OutboxTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        previousHttp_ = Http::SetClient(OpenHttpClient(error));
        ASSERT_TRUE(Http::available()) << error;
        EventPipeline::requestSeconds = 1;
    }
    void TearDown() override {
        Application::SetSetting(EventPipeline::kCollectorSetting, "");
        EventPipeline::requestSeconds = 10;
        Engine::Reset();
        Http::SetClient(std::move(previousHttp_));
        EngineTest::TearDown();
    }
    static void Send(int n, const std::string& prefix = "e") {
        for (int i = 0; i < n; ++i) Mobkit::AttributionSdk::SendEvent(prefix + std::to_string(i));
    }
    static void UseCollector(const std::string& url) {
        Application::SetSetting(EventPipeline::kCollectorSetting, url);
        EventPipeline::Start();
    }
    // Runs frames with game time moving faster than the wall clock (back-off is in game seconds).
    static bool RunUntil(const std::function<bool()>& done, double limit = 20) {
        return testhttp::FramesUntil(done, limit);
    }
    std::unique_ptr<IHttpClient> previousHttp_;
};

TEST_F(OutboxTest, A500AndAClosedPortLoseNothingAndA2xxTakesEachEventOnce) {
    ScopedMemoryPrefs prefs;
    Collector c;
    c.statuses = {500, 503};
    ASSERT_TRUE(c.server.Start());
    Send(3);
    EXPECT_EQ(EventPipeline::Outbox().Size(), 3);
    LogCapture log;
    UseCollector(c.server.Url("/events"));
    // Two refusals, each followed by a back-off (2 s, then 4 s), then the batch goes through.
    ASSERT_TRUE(RunUntil([&] { return c.Taken() == 3; }, 30));
    EXPECT_EQ(c.requests.load(), 3);
    EXPECT_EQ(log.Count("the collector took none of 3 events (HTTP 500)"), 1);
    EXPECT_EQ(log.Count("(HTTP 503); they stay queued, next try in 4 s"), 1);
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"e0", "e1", "e2"}));
    // The collector has the lines before its 2xx reaches us: wait for the answer, not for frames.
    EXPECT_TRUE(RunUntil([&] { return EventPipeline::Outbox().Size() == 0; }));
    // Each line is numbered, in the order queued.
    {
        std::lock_guard<std::mutex> lock(c.mutex);
        for (size_t i = 0; i < c.taken.size(); ++i) EXPECT_EQ(c.taken[i]["seq"], i);
        EXPECT_EQ(c.taken[0]["sdk"], "attribution");
        EXPECT_TRUE(c.taken[0].contains("time"));
    }
    // Later events go in a batch of their own; nothing taken is sent again.
    Send(2, "late");
    ASSERT_TRUE(RunUntil([&] { return c.Taken() == 5; }));
    EXPECT_TRUE(RunUntil([&] { return EventPipeline::Outbox().Size() == 0; }));
    Frames(30);
    EXPECT_EQ(c.Taken(), 5u);
    EXPECT_EQ(c.requests.load(), 4);

    // A collector that is not there at all: the events wait, counted, for a later one.
    Engine::Reset();
    UseCollector("http://127.0.0.1:" + std::to_string(testhttp::ClosedPort()) + "/events");
    Send(4, "lost?");
    for (int i = 0; i < 200; ++i) Frames(1);
    EXPECT_EQ(EventPipeline::Outbox().Size(), 4);
}

TEST_F(OutboxTest, ASlowCollectorTimesOutAndTheBatchGoesAgain) {
    ScopedMemoryPrefs prefs;
    Collector c;
    c.hang = true;
    ASSERT_TRUE(c.server.Start());
    Send(2);
    UseCollector(c.server.Url("/events"));
    ASSERT_TRUE(RunUntil([&] { return c.requests.load() >= 1 && !EventPipeline::inFlight(); }));
    EXPECT_EQ(EventPipeline::Outbox().Size(), 2) << "no answer: kept";
    c.hang = false;
    c.server.Release();
    // The hanging handler may still record its batch once released; the retry brings it again.
    ASSERT_TRUE(RunUntil([&] { return EventPipeline::Outbox().Size() == 0; }, 30));
    EXPECT_GE(c.requests.load(), 2);
}

TEST_F(OutboxTest, AKillBetweenQueueingAndDeliveryLosesNothing) {
    TempDir dir;
    const std::string path = dir.path + "/" + SqlitePrefsStore::fileName;
    std::string error;
    {
        auto store = SqlitePrefsStore::Open(path, error);
        ASSERT_TRUE(store) << error;
        auto previous = PlayerPrefs::SetStore(std::move(store));
        Send(5, "before-kill-");
        // The process dies here: nothing was delivered, nothing checkpointed.
        PlayerPrefs::SetStore(std::move(previous));
    }
    Engine::Reset();
    Collector c;
    ASSERT_TRUE(c.server.Start());
    auto store = SqlitePrefsStore::Open(path, error);
    ASSERT_TRUE(store) << error;
    auto previous = PlayerPrefs::SetStore(std::move(store));
    EXPECT_EQ(EventPipeline::Outbox().Size(), 5);
    UseCollector(c.server.Url("/events"));
    ASSERT_TRUE(RunUntil([&] { return c.Taken() == 5 && EventPipeline::Outbox().Size() == 0; }));
    EXPECT_EQ(c.Names(), (std::vector<std::string>{"before-kill-0", "before-kill-1", "before-kill-2",
                                                   "before-kill-3", "before-kill-4"}));
    EXPECT_EQ(EventPipeline::Outbox().Size(), 0);
    Engine::Reset();
    PlayerPrefs::SetStore(std::move(previous));
}

TEST_F(OutboxTest, AFullOutboxDropsItsOldestWithOneLine) {
    ScopedMemoryPrefs prefs;
    LogCapture log;
    const int n = Mobkit::EventOutbox::kCapacity + 5;
    Send(n);
    EXPECT_EQ(EventPipeline::Outbox().Size(), Mobkit::EventOutbox::kCapacity);
    EXPECT_EQ(log.Count("the event outbox is full"), 1);
    const auto oldest = EventPipeline::Outbox().Peek(1, 1 << 20);
    ASSERT_EQ(oldest.size(), 1u);
    EXPECT_NE(oldest[0].line.find("\"name\":\"e5\""), std::string::npos) << oldest[0].line;
    // Counters that cannot be ours start the outbox afresh instead of walking the store.
    PlayerPrefs::SetInt(Mobkit::EventOutbox::kTailKey, -7);
    EXPECT_EQ(EventPipeline::Outbox().Size(), 0);
    EXPECT_TRUE(log.Contains("make no sense"));
}

TEST(CollectorAddressTest, HttpsOrLoopbackHttpOnly) {
    const struct {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://collect.example/v1/events", true},
        {"http://127.0.0.1:8080/events", true},
        {"http://localhost/events", true},
        {"http://[::1]:9000/e", true},
        {"http://collect.example/events", false},
        {"http://127.0.0.1.evil.example/", false},
        {"https://user:secret@collect.example/", false},
        {"ftp://collect.example/", false},
        {"https://collect.example/a b", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(EventPipeline::AcceptableCollector(c.url), c.ok) << c.url;
}

}  // namespace
