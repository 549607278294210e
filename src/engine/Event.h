// A multicast notification with add and remove, safe to change from any thread. Raise calls a
// snapshot of the subscribers in subscription order, outside the lock, so a handler may
// subscribe or unsubscribe (itself included) while it runs; one removed meanwhile is still
// called by the raise that had it in its snapshot.
//
// A raise must not allocate once warm (ad and analytics notices are raised during battles):
// handlers are shared so that a snapshot only counts references, and the snapshot lists are
// kept for the next raise. A raise from inside a handler, or from another thread, takes a list
// of its own, so every raise in progress keeps its snapshot to the end.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;  // identifies one subscription; 0 is never used

    Token Add(Handler handler) {
        auto shared = std::make_shared<const Handler>(std::move(handler));
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.push_back({++lastToken_, std::move(shared)});
        return lastToken_;
    }
    void Remove(Token token) {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = handlers_.begin(); it != handlers_.end(); ++it)
            if (it->first == token) {
                handlers_.erase(it);
                return;
            }
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.clear();
    }
    size_t size() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return handlers_.size();
    }
    void Raise(Args... args) const {
        Snapshot snapshot;
        std::shared_ptr<Spares> spares;  // outlives the event, should a handler destroy it
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (handlers_.empty()) return;
            spares = spares_;
            {
                std::lock_guard<std::mutex> spareLock(spares->mutex);
                if (!spares->lists.empty()) {
                    snapshot = std::move(spares->lists.back());
                    spares->lists.pop_back();
                }
            }
            snapshot.reserve(handlers_.size());
            for (const auto& entry : handlers_) snapshot.push_back(entry.second);
        }
        // The list goes back to the spares however the raise ends, its handlers released.
        struct GiveBack {
            Spares& spares;
            Snapshot& list;
            ~GiveBack() {
                list.clear();
                std::lock_guard<std::mutex> lock(spares.mutex);
                spares.lists.push_back(std::move(list));
            }
        } giveBack{*spares, snapshot};
        for (const auto& handler : snapshot) (*handler)(args...);
    }

private:
    using Snapshot = std::vector<std::shared_ptr<const Handler>>;
    struct Spares {
        std::mutex mutex;
        std::vector<Snapshot> lists;  // one per raise that ran at the same time, at most
    };
    mutable std::mutex mutex_;
    std::vector<std::pair<Token, std::shared_ptr<const Handler>>> handlers_;
    std::shared_ptr<Spares> spares_ = std::make_shared<Spares>();
    Token lastToken_ = 0;
};
