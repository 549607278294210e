// Timed routines as C++20 coroutines. Hand-written: the engine's own scheduler decides when a
// routine resumes (next frame, scaled game seconds, a condition), and ties its life to the
// component that started it. Coroutine frames come from a small size-class free list so that
// starting routines in the steady state of a battle allocates nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/Coro.h"

class Component;

using RoutineId = uint64_t;

struct NextFrame {};
struct Seconds {
    float seconds;
};
struct SecondsRealtime {
    float seconds;
};
struct Until {
    std::function<bool()> condition;
};

namespace routine_detail {
void* AllocFrame(std::size_t n);
void FreeFrame(void* p, std::size_t n);
}  // namespace routine_detail

class Routine {
public:
    struct promise_type {
        enum class Wait { None, Frame, Seconds, Realtime, Until };
        Wait wait = Wait::None;
        double resumeAt = 0;
        int64_t suspendedFrame = 0;
        std::function<bool()> until;

        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        coro::suspend_always await_transform(NextFrame);
        coro::suspend_always await_transform(Seconds s);
        coro::suspend_always await_transform(SecondsRealtime s);
        coro::suspend_always await_transform(Until u);

        static void* operator new(std::size_t n) { return routine_detail::AllocFrame(n); }
        static void operator delete(void* p, std::size_t n) { routine_detail::FreeFrame(p, n); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() { return std::exchange(h_, {}); }

private:
    Handle h_{};
};
