// The browser's fetch (emscripten's Fetch API): the browser does the transfer and TLS checks,
// its callbacks arrive between frames and are queued, and Poll runs them on the next frame.
#include <emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <map>
#include <vector>

#include "platform/http/HttpClient.h"

namespace {

// Everything one request needs from Send until its done has run. It lives on the heap behind a
// unique_ptr, so its address and the strings in it stay put while ownership moves from inFlight_
// to ready_.
struct Pending {
    uint64_t id = 0;
    HttpRequest request;
    IHttpClient::Done done;
    std::vector<std::string> headerStorage;
    // Points into headerStorage, so that vector must not change once these are taken.
    std::vector<const char*> headerPointers;
    double startedMs = 0;
    bool cancelled = false;
    emscripten_fetch_t* fetch = nullptr;
};

class FetchHttpClient final : public IHttpClient {
public:
    // Requests still open at destruction are dropped without their done being called.
    ~FetchHttpClient() override { Abandon(); }

    // Returns an id in every case, even for a request refused here; the outcome comes later
    // through Poll.
    uint64_t Send(HttpRequest request, Done done) override {
        auto p = std::make_unique<Pending>();
        p->id = ++lastId_;
        p->request = std::move(request);
        p->done = std::move(done);
        // The method is copied into a fixed 32-character array of the fetch attributes. The
        // longest one let through, 30 characters, takes 31 with its terminator.
        if (p->request.method.size() >= 31) {
            // Queued rather than called, so done runs from Poll and not inside Send.
            Finish(std::move(p), HttpResponse::Outcome::BAD_REQUEST, 0, {}, "unsupported method");
            return lastId_;
        }
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, p->request.method.c_str());
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<unsigned long>(p->request.timeoutSeconds * 1000.0);
        for (const auto& [name, value] : p->request.headers) {
            p->headerStorage.push_back(name);
            p->headerStorage.push_back(value);
        }
        // Pointers are taken only after the last push_back, since growing headerStorage moves its
        // strings. Two headers give name, value, name, value and the closing null that ends the
        // list.
        for (const std::string& s : p->headerStorage) p->headerPointers.push_back(s.c_str());
        p->headerPointers.push_back(nullptr);
        attr.requestHeaders = p->headerPointers.data();
        if (!p->request.body.empty()) {
            // The body is passed by pointer; the Pending in inFlight_ keeps the bytes alive during
            // the transfer.
            attr.requestData = p->request.body.data();
            attr.requestDataSize = p->request.body.size();
        }
        attr.userData = this;
        // Both callbacks share one handler, which tells the cases apart by the status.
        attr.onsuccess = OnDone;
        attr.onerror = OnDone;
        p->startedMs = emscripten_get_now();
        const uint64_t id = p->id;
        Pending* raw = p.get();
        inFlight_[id] = std::move(p);
        raw->fetch = emscripten_fetch(&attr, raw->request.url.c_str());
        if (raw->fetch) raw->fetch->userData = reinterpret_cast<void*>(static_cast<uintptr_t>(id));
        clients_[id] = this;
        return id;
    }

    // Marks the request only; the next Poll closes the fetch and reports CANCELLED. An unknown or
    // already finished id is ignored.
    void Cancel(uint64_t id) override {
        auto it = inFlight_.find(id);
        if (it == inFlight_.end()) return;
        it->second->cancelled = true;
    }

    void Poll() override {
        for (auto it = inFlight_.begin(); it != inFlight_.end();) {
            if (!it->second->cancelled) {
                ++it;
                continue;
            }
            auto p = std::move(it->second);
            it = inFlight_.erase(it);
            // The id leaves both maps before the close, so a callback for it finds no client.
            clients_.erase(p->id);
            if (p->fetch) emscripten_fetch_close(p->fetch);
            Finish(std::move(p), HttpResponse::Outcome::CANCELLED, 0, {}, "cancelled");
        }
        std::vector<std::pair<std::unique_ptr<Pending>, HttpResponse>> ready;
        // The callbacks run from a local batch: a done that calls Send may add to ready_ without
        // disturbing this loop, and what it adds waits for the next Poll.
        ready.swap(ready_);
        for (auto& [p, response] : ready) p->done(response);
    }

    void Abandon() override {
        for (auto& [id, p] : inFlight_) {
            clients_.erase(id);
            if (p->fetch) emscripten_fetch_close(p->fetch);
        }
        inFlight_.clear();
        ready_.clear();
    }

    size_t pending() const override { return inFlight_.size() + ready_.size(); }

private:
    static void OnDone(emscripten_fetch_t* fetch) {
        const auto id = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(fetch->userData));
        auto c = clients_.find(id);
        if (c == clients_.end()) {
            emscripten_fetch_close(fetch);
            return;
        }
        FetchHttpClient* self = c->second;
        clients_.erase(c);
        auto it = self->inFlight_.find(id);
        if (it == self->inFlight_.end()) {
            emscripten_fetch_close(fetch);
            return;
        }
        auto p = std::move(it->second);
        self->inFlight_.erase(it);
        p->fetch = nullptr;
        // Status and body are read before the close, which frees the fetch and its data.
        const int status = fetch->status;
        const double elapsedMs = emscripten_get_now() - p->startedMs;
        std::string body;
        if (fetch->data && fetch->numBytes > 0) body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        emscripten_fetch_close(fetch);
        using O = HttpResponse::Outcome;
        if (status == 0) {
            // The browser says no more than "failed": a time-out shows as the time it took.
            const bool late = elapsedMs + 50 >= p->request.timeoutSeconds * 1000.0;
            self->Finish(std::move(p), late ? O::TIMEOUT : O::REFUSED, 0, {},
                         late ? "no answer in time" : "the browser could not reach the address");
        } else if (body.size() > p->request.maxResponseBytes) {
            // Checked once the whole body is in memory; a body of exactly the limit passes.
            self->Finish(std::move(p), O::TOO_LARGE, 0, {},
                         "more than " + std::to_string(p->request.maxResponseBytes) + " bytes");
        } else {
            // OK means that the server answered: a 404 arrives here too, with its status and body.
            self->Finish(std::move(p), O::OK, status, std::move(body), {});
        }
    }

    void Finish(std::unique_ptr<Pending> p, HttpResponse::Outcome outcome, int status, std::string body,
                std::string error) {
        HttpResponse r;
        r.outcome = outcome;
        r.status = status;
        r.body = std::move(body);
        r.error = std::move(error);
        ready_.emplace_back(std::move(p), std::move(r));
    }

    // Callbacks find their client by request id, so a late one after Abandon is dropped.
    static inline std::map<uint64_t, FetchHttpClient*> clients_;
    // Shared by all clients, as clients_ is, so two clients cannot hold the same id. The first id
    // is 1.
    static inline uint64_t lastId_ = 0;
    std::map<uint64_t, std::unique_ptr<Pending>> inFlight_;
    std::vector<std::pair<std::unique_ptr<Pending>, HttpResponse>> ready_;
};

}  // namespace

std::unique_ptr<IHttpClient> OpenHttpClient(std::string&) {
    return std::make_unique<FetchHttpClient>();
}
