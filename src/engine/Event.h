// A multicast notification with add and remove, safe to change from any thread. Raise calls a
// snapshot of the subscribers in subscription order, outside the lock, so a handler may
// subscribe or unsubscribe (itself included) while it runs.
#pragma once
#include <cstdint>
#include <functional>
#include <mutex>
#include <utility>
#include <vector>

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;
    using Token = uint64_t;  // identifies one subscription; 0 is never used

    Token Add(Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_.push_back({++lastToken_, std::move(handler)});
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
        std::vector<std::pair<Token, Handler>> snapshot;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            snapshot = handlers_;
        }
        for (auto& entry : snapshot) entry.second(args...);
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::pair<Token, Handler>> handlers_;
    Token lastToken_ = 0;
};
