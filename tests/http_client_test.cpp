// The platform's HTTP client against real loopback servers: answers, statuses, bodies sent,
// the size limit, time-outs, refused connections and TLS trust.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine_test_util.h"
#include "http_test_server.h"
#include "platform/http/HttpClient.h"

namespace {

// Runs each test against the platform's own client, installed in place of the current one for the
// length of the test. Tests set up a loopback server, build a request with Get and pass it to
// Fetch, which ticks the engine until the callback has run.
class HttpClientTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        std::string error;
        // SetClient hands back the client it replaces; it is held here so that TearDown can put it
        // back for the tests that follow.
        previous_ = Http::SetClient(OpenHttpClient(error));
        ASSERT_TRUE(Http::available()) << error;
    }
    void TearDown() override {
        Http::SetClient(std::move(previous_));
        EngineTest::TearDown();
    }
    // Sends one request and runs frames until it completes.
    HttpResponse Fetch(HttpRequest request) {
        std::optional<HttpResponse> got;
        int calls = 0;
        Http::Send(std::move(request), [&](const HttpResponse& r) {
            got = r;
            ++calls;
        });
        // A caller may rely on Send returning before its callback runs, so the answer has to come
        // from a later frame.
        EXPECT_FALSE(got) << "never completes inside Send";
        EXPECT_TRUE(testhttp::FramesUntil([&] { return got.has_value(); }));
        // Extra frames after the answer give a wrongly repeated callback the chance to show up in
        // the count.
        Frames(3);
        EXPECT_EQ(calls, 1);
        // If no answer came, a default response is returned, so the test goes on to its own checks
        // instead of throwing on an empty optional.
        return got.value_or(HttpResponse{});
    }
    // The default of 5 s lies well under the 20 s limit of FramesUntil, so the client's own
    // time-out ends a stuck request first.
    static HttpRequest Get(const std::string& url, double timeout = 5) {
        HttpRequest r;
        r.url = url;
        r.timeoutSeconds = timeout;
        return r;
    }
    std::unique_ptr<IHttpClient> previous_;
};

TEST_F(HttpClientTest, AnswersOverHttpWithTheirStatusAndBody) {
    testhttp::Server server;
    server.http().Get("/doc", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("{\"entries\":{}}", "application/json");
    });
    server.http().Get("/missing", [](const httplib::Request&, httplib::Response& res) { res.status = 404; });
    server.http().Get("/broken", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
        res.set_content("oops", "text/plain");
    });
    ASSERT_TRUE(server.Start());

    struct Case {
        const char* path;
        int status;
        bool ok;
        const char* body;
    } cases[] = {{"/doc", 200, true, "{\"entries\":{}}"}, {"/missing", 404, false, ""}, {"/broken", 500, false, "oops"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpResponse r = Fetch(Get(server.Url(c.path)));
        // The outcome says only that an answer arrived, so it is OK for 404 and 500 too; ok() is
        // what turns false for them.
        EXPECT_EQ(r.outcome, HttpResponse::Outcome::OK) << r.Describe();
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.ok(), c.ok);
        EXPECT_EQ(r.body, c.body);
    }
}

TEST_F(HttpClientTest, PostsABodyWithItsHeaders) {
    testhttp::Server server;
    std::string seenBody, seenType;
    // This handler runs on the server's thread. The strings are read only after Fetch has
    // returned, by which time the handler has filled them and answered.
    server.http().Post("/events", [&](const httplib::Request& req, httplib::Response& res) {
        seenBody = req.body;
        seenType = req.get_header_value("Content-Type");
        res.status = 204;
    });
    ASSERT_TRUE(server.Start());
    HttpRequest r = Get(server.Url("/events"));
    r.method = "POST";
    r.body = "{\"e\":1}\n{\"e\":2}\n";
    r.headers = {{"Content-Type", "application/x-ndjson"}};
    HttpResponse got = Fetch(r);
    EXPECT_TRUE(got.ok()) << got.Describe();
    EXPECT_EQ(got.status, 204);
    EXPECT_EQ(seenBody, "{\"e\":1}\n{\"e\":2}\n");
    EXPECT_EQ(seenType, "application/x-ndjson");
}

TEST_F(HttpClientTest, AnAnswerOverTheLimitFails) {
    testhttp::Server server;
    server.http().Get("/big", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(3000, 'x'), "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpRequest r = Get(server.Url("/big"));
    // One byte short of the 3000 byte body: the request fails as a whole, and no truncated body is
    // handed over.
    r.maxResponseBytes = 2999;
    HttpResponse got = Fetch(r);
    EXPECT_EQ(got.outcome, HttpResponse::Outcome::TOO_LARGE) << got.Describe();
    EXPECT_TRUE(got.body.empty());
    r.maxResponseBytes = 3000;
    EXPECT_EQ(Fetch(r).body.size(), 3000u) << "exactly the limit passes";
}

TEST_F(HttpClientTest, AServerThatNeverAnswersEndsAtTheTimeOut) {
    testhttp::Server server;
    server.http().Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        // Blocks the server's thread until Release, which the server's destructor calls through
        // Stop; without that the join at the end of the test would hang.
        server.WaitForRelease();
        res.set_content("late", "text/plain");
    });
    ASSERT_TRUE(server.Start());
    HttpResponse got = Fetch(Get(server.Url("/hang"), 0.3));
    EXPECT_EQ(got.outcome, HttpResponse::Outcome::TIMEOUT) << got.Describe();
    EXPECT_NE(got.Describe().find("no answer within 0.3 s"), std::string::npos) << got.Describe();
}

TEST_F(HttpClientTest, ARefusedConnectionAndABadAddressFail) {
    HttpResponse refused = Fetch(Get("http://127.0.0.1:" + std::to_string(testhttp::ClosedPort()) + "/x"));
    EXPECT_EQ(refused.outcome, HttpResponse::Outcome::REFUSED) << refused.Describe();
    HttpResponse scheme = Fetch(Get("ftp://127.0.0.1/x"));
    EXPECT_EQ(scheme.outcome, HttpResponse::Outcome::BAD_REQUEST) << scheme.Describe();
}

// The same request is sent four times with only extraCaFile changing, so each result comes down to
// which authority is trusted.
TEST_F(HttpClientTest, HttpsTrustsTheSystemAndTheExtraCaOnly) {
    testhttp::Authority trusted;
    testhttp::Authority stranger("Somebody else's CA");
    testhttp::Server server(trusted);
    server.http().Get("/doc", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("secret-free", "text/plain");
    });
    ASSERT_TRUE(server.Start());

    HttpRequest r = Get(server.Url("/doc"));
    HttpResponse unknown = Fetch(r);
    EXPECT_EQ(unknown.outcome, HttpResponse::Outcome::TLS) << unknown.Describe();
    EXPECT_TRUE(unknown.body.empty());

    r.extraCaFile = stranger.caFile;
    HttpResponse wrongCa = Fetch(r);
    EXPECT_EQ(wrongCa.outcome, HttpResponse::Outcome::TLS) << wrongCa.Describe();

    r.extraCaFile = trusted.caFile;
    HttpResponse good = Fetch(r);
    EXPECT_TRUE(good.ok()) << good.Describe();
    EXPECT_EQ(good.body, "secret-free");

    // A CA file that does not exist fails as TLS, even though the same server was accepted one
    // request earlier: trust given to one request does not carry over to the next.
    r.extraCaFile = trusted.dir.path + "/no-such.pem";
    HttpResponse missing = Fetch(r);
    EXPECT_EQ(missing.outcome, HttpResponse::Outcome::TLS) << missing.Describe();
}

TEST_F(HttpClientTest, ACancelledOrAbandonedRequestCallsBackOnceOrNever) {
    testhttp::Server server;
    server.http().Get("/hang", [&](const httplib::Request&, httplib::Response& res) {
        server.WaitForRelease();
        res.status = 200;
    });
    ASSERT_TRUE(server.Start());
    std::optional<HttpResponse> cancelled;
    uint64_t id = Http::Send(Get(server.Url("/hang")), [&](const HttpResponse& r) { cancelled = r; });
    // A couple of frames let the request get under way before it is cancelled.
    Frames(2);
    Http::client()->Cancel(id);
    // Cancelling does not silence the callback: it still arrives on a later frame, with CANCELLED
    // as its outcome.
    ASSERT_TRUE(testhttp::FramesUntil([&] { return cancelled.has_value(); }));
    EXPECT_EQ(cancelled->outcome, HttpResponse::Outcome::CANCELLED);

    int abandonedCalls = 0;
    Http::Send(Get(server.Url("/hang")), [&](const HttpResponse&) { ++abandonedCalls; });
    Frames(2);
    Engine::Reset();  // the world that asked is gone
    // Lets both waiting handlers answer now, so that a late reply to the abandoned request could
    // still reach its callback during the next 20 frames.
    server.Release();
    Frames(20);
    EXPECT_EQ(abandonedCalls, 0);
    EXPECT_EQ(Http::client()->pending(), 0u);
}

// Uses no fixture, since that would install a real client; it therefore resets the engine and
// restores the previous client itself.
TEST(HttpWithoutClient, RequestsFailOnTheNextFrame) {
    Engine::Reset();
    auto previous = Http::SetClient(nullptr);
    std::optional<HttpResponse> got;
    HttpRequest r;
    r.url = "https://example.invalid/";
    Http::Send(r, [&](const HttpResponse& response) { got = response; });
    EXPECT_FALSE(got);
    // With no client installed the failure still keeps to the rule of Send: nothing during the
    // call, then the callback within a single tick.
    Engine::Tick(0.02f);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->outcome, HttpResponse::Outcome::BAD_REQUEST);
    Http::SetClient(std::move(previous));
    Engine::Reset();
}

}  // namespace
