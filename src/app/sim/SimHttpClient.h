// The network as a scenario describes it: every request gets the scenario's answer, through
// the same HTTP interface the game uses on a device, so the remote configuration runs its real
// fetch, merge and cache. Header-only: SimGame starts the game with it (see SimGame.h).
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Http.h"
#include "engine/Time.h"

class SimHttpClient final : public IHttpClient {
public:
    // The answer to every request: a document's text, or one of the failures.
    static constexpr const char* kUnreachable = "unreachable";
    static constexpr const char* kTimeout = "timeout";
    static constexpr const char* kGarbage = "garbage";

    explicit SimHttpClient(std::string answer) : answer_(std::move(answer)) {}

    uint64_t Send(HttpRequest request, Done done) override {
        pending_.push_back({++lastId_, std::move(request), std::move(done), Time::unscaledTime, false});
        return lastId_;
    }
    void Cancel(uint64_t id) override {
        for (Pending& p : pending_)
            if (p.id == id) p.cancelled = true;
    }
    // Answers on the next frame; a time-out once the request's time-out has passed in game time.
    void Poll() override {
        std::vector<Pending> ready;
        for (auto it = pending_.begin(); it != pending_.end();) {
            const bool late = Time::unscaledTime - it->sentAt >= it->request.timeoutSeconds;
            if (answer_ == kTimeout && !late && !it->cancelled) {
                ++it;
                continue;
            }
            ready.push_back(std::move(*it));
            it = pending_.erase(it);
        }
        for (Pending& p : ready) p.done(Answer(p));
    }
    void Abandon() override { pending_.clear(); }
    size_t pending() const override { return pending_.size(); }

private:
    struct Pending {
        uint64_t id;
        HttpRequest request;
        Done done;
        double sentAt;
        bool cancelled;
    };
    HttpResponse Answer(const Pending& p) const {
        HttpResponse r;
        if (p.cancelled) {
            r.outcome = HttpResponse::Outcome::CANCELLED;
            r.error = "cancelled";
        } else if (answer_ == kUnreachable) {
            r.outcome = HttpResponse::Outcome::REFUSED;
            r.error = "the scenario's server is unreachable";
        } else if (answer_ == kTimeout) {
            r.outcome = HttpResponse::Outcome::TIMEOUT;
            r.error = "no answer within " + std::to_string(static_cast<int>(p.request.timeoutSeconds)) + " s";
        } else {
            r.outcome = HttpResponse::Outcome::OK;
            r.status = 200;
            r.body = answer_ == kGarbage ? "<html><body>502 Bad Gateway</body></html>" : answer_;
        }
        return r;
    }
    std::string answer_;
    std::vector<Pending> pending_;
    uint64_t lastId_ = 0;
};
