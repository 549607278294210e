/*
 * Supplies memory for coroutine frames and records what a suspended routine waits for. A co_await
 * on one of the wait types goes through an await_transform, which fills the promise and returns
 * suspend_always, so the routine stops until its handle is resumed. Creating a routine takes its
 * frame from AllocFrame, and destroying the handle returns it through FreeFrame.
 */
#include "engine/Routine.h"

#include <cstdlib>
#include <new>

#include "engine/Time.h"

namespace routine_detail {
namespace {
// Free lists per 64-byte size class. Frames are few and small (a routine's locals), so the
// lists never shrink; the steady state reuses what the first battle allocated.
constexpr std::size_t kClass = 64;
constexpr std::size_t kClasses = 32;
struct FreeNode {
    FreeNode* next;
};
FreeNode* freeLists[kClasses] = {};
}  // namespace

void* AllocFrame(std::size_t n) {
    // Rounds up to whole 64-byte blocks: 100 bytes give class 2, a 128-byte block. Pooled classes
    // stop at 31, so frames above 1984 bytes use malloc and free directly.
    std::size_t c = (n + kClass - 1) / kClass;
    if (c < kClasses) {
        if (FreeNode* f = freeLists[c]) {
            freeLists[c] = f->next;
            return f;
        }
        void* p = std::malloc(c * kClass);
        if (!p) throw std::bad_alloc();
        return p;
    }
    void* p = std::malloc(n);
    if (!p) throw std::bad_alloc();
    return p;
}

void FreeFrame(void* p, std::size_t n) {
    std::size_t c = (n + kClass - 1) / kClass;
    if (c < kClasses) {
        // The freed block's own first bytes hold the link. The size must match the one given to
        // AllocFrame, or the block lands in the wrong class.
        auto* f = static_cast<FreeNode*>(p);
        f->next = freeLists[c];
        freeLists[c] = f;
        return;
    }
    std::free(p);
}
}  // namespace routine_detail

coro::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::Frame;
    suspendedFrame = Time::frameCount;
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(Seconds s) {
    wait = Wait::Seconds;
    suspendedFrame = Time::frameCount;
    resumeAt = Time::time + static_cast<double>(s.seconds);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(SecondsRealtime s) {
    wait = Wait::Realtime;
    suspendedFrame = Time::frameCount;
    resumeAt = Time::unscaledTime + static_cast<double>(s.seconds);
    return {};
}

coro::suspend_always Routine::promise_type::await_transform(Until u) {
    wait = Wait::Until;
    suspendedFrame = Time::frameCount;
    until = std::move(u.condition);
    return {};
}
