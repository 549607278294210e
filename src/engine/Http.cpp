/*
 * Keeps the one installed HTTP client and forwards requests, polling and abandonment to it. With
 * no client, polling and abandoning do nothing, while Send still completes the request with a
 * failure.
 */
#include "engine/Http.h"

#include "engine/Engine.h"

namespace {
// A local static is built on first use, so a client can be installed even during static
// initialization.
std::unique_ptr<IHttpClient>& Installed() {
    static std::unique_ptr<IHttpClient> client;
    return client;
}
}  // namespace

const char* HttpOutcomeName(HttpResponse::Outcome outcome) {
    switch (outcome) {
        case HttpResponse::Outcome::OK: return "ok";
        case HttpResponse::Outcome::TIMEOUT: return "time-out";
        case HttpResponse::Outcome::REFUSED: return "no connection";
        case HttpResponse::Outcome::TLS: return "TLS failure";
        case HttpResponse::Outcome::TOO_LARGE: return "answer too large";
        case HttpResponse::Outcome::BAD_REQUEST: return "bad request";
        case HttpResponse::Outcome::CANCELLED: return "cancelled";
        case HttpResponse::Outcome::ERROR: return "transport error";
    }
    return "transport error";
}

std::string HttpResponse::Describe() const {
    if (outcome == Outcome::OK) return "HTTP " + std::to_string(status);
    std::string text = HttpOutcomeName(outcome);
    if (!error.empty()) text += ": " + error;
    return text;
}

std::unique_ptr<IHttpClient> Http::SetClient(std::unique_ptr<IHttpClient> client) {
    // After the swap the parameter holds the previous client, whose ownership passes to the
    // caller; passing null uninstalls.
    std::swap(Installed(), client);
    return client;
}

IHttpClient* Http::client() {
    return Installed().get();
}

uint64_t Http::Send(HttpRequest request, IHttpClient::Done done) {
    if (IHttpClient* c = client()) return c->Send(std::move(request), std::move(done));
    // Posted rather than called here, so done never runs inside Send, just as with a real client.
    Engine::Post([done = std::move(done)] {
        HttpResponse r;
        r.outcome = HttpResponse::Outcome::BAD_REQUEST;
        r.error = "no HTTP client in this build";
        done(r);
    });
    return 0;
}

void Http::Poll() {
    if (IHttpClient* c = client()) c->Poll();
}

void Http::Abandon() {
    if (IHttpClient* c = client()) c->Abandon();
}
