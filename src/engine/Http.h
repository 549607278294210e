// HTTP requests for the game's services (remote configuration, event delivery): one narrow
// interface, a libcurl client natively and the browser's fetch on the web. A request never
// blocks a frame: it is started, the back end works while frames go on, and the completion
// runs on the main thread during a later frame (Engine::Tick polls the installed client).
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // e.g. {"Content-Type", "application/json"}
    std::string body;                                          // sent with POST / PUT
    double timeoutSeconds = 4;                                 // the whole exchange, connect included
    size_t maxResponseBytes = 1 << 20;                         // a larger answer fails as TOO_LARGE
    // PEM file of certificates trusted besides the system's (a studio's own or a test's CA).
    std::string extraCaFile;
};

struct HttpResponse {
    enum class Outcome {
        OK,          // an answer came (any status: check `status`)
        TIMEOUT,     // no whole answer within the time-out
        REFUSED,     // no connection (refused, unreachable, name unknown)
        TLS,         // the peer's certificate or the TLS exchange failed
        TOO_LARGE,   // the answer passed maxResponseBytes
        BAD_REQUEST, // the request itself cannot be sent (bad address, unsupported scheme)
        CANCELLED,   // the client was shut down first
        ERROR,       // any other transport failure
    };
    Outcome outcome = Outcome::ERROR;
    int status = 0;  // HTTP status when outcome is OK
    std::string body;
    std::string error;  // one line, for the log; never holds the body

    bool ok() const { return outcome == Outcome::OK && status >= 200 && status < 300; }
    // "HTTP 404", "time-out after 4 s", "connection refused: ...": what a log line says.
    std::string Describe() const;
};

const char* HttpOutcomeName(HttpResponse::Outcome outcome);

class IHttpClient {
public:
    using Done = std::function<void(const HttpResponse&)>;
    virtual ~IHttpClient() = default;
    // Starts a request; `done` runs exactly once, on the main thread, from a later Poll (never
    // from inside Send). Returns an id for Cancel.
    virtual uint64_t Send(HttpRequest request, Done done) = 0;
    // Cancelled requests complete with CANCELLED on the next Poll.
    virtual void Cancel(uint64_t id) = 0;
    // Moves the transfers on and runs the completions that are ready. Never waits.
    virtual void Poll() = 0;
    // Forgets every request without calling its completion (the world they belong to is gone).
    virtual void Abandon() = 0;
    virtual size_t pending() const = 0;
};

// The installed client, polled by the frame loop. Without one, Send completes every request
// with BAD_REQUEST on the next frame ("no HTTP client in this build").
class Http {
public:
    static std::unique_ptr<IHttpClient> SetClient(std::unique_ptr<IHttpClient> client);
    static IHttpClient* client();
    static bool available() { return client() != nullptr; }
    static uint64_t Send(HttpRequest request, IHttpClient::Done done);
    static void Poll();
    static void Abandon();  // Engine::Reset
};
