#pragma once
#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/Time.h"

// One of the engine's live lists (see Engine::ForEachLive).
struct LiveComponents {
    std::vector<Component*> items;  // by registration order
    uint64_t version = 0;           // grows with every change, so that a walk can tell
};

// What the waiting routines wait for, gathered as they suspend: whether one looks every frame
// (the next frame, a condition), and the earliest game and real time one waits for. A frame
// before all of those resumes nothing and skips the walk.
struct RoutineWake {
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    bool everyFrame = false;
    double at = kNever, realtimeAt = kNever;
};

// The frame loop and the world that owns every object. One Tick:
//   pointer input -> network answers and frame-start tasks -> pending Start calls -> fixed steps
//   (FixedUpdate) -> UI events -> Update -> animators (clip events) -> LateUpdate -> routines -> tweens ->
//   particles -> delayed calls and posted tasks -> deferred destruction -> scene load.
// Rendering is the back end's business after Tick returns.
class Engine {
public:
    static void Tick(float frameSeconds);
    // Destroys every object and clears every registry, timers and time; tests start from here.
    static void Reset();
    static bool inTick() { return inTick_; }

    // Delayed call on game time; with an owner it is cancelled when the owner is destroyed.
    static void Invoke(std::function<void()> fn, float seconds, Component* owner = nullptr);
    static void CancelInvokes(Component* owner);
    // Main-thread task queue: safe to call from any thread; runs once, in the next frame.
    static void Post(std::function<void()> fn);
    // From the main thread: runs once at the start of the next frame, where the network's
    // answers continue (before Start and Update), so that what it finishes is seen by that
    // frame's components and routines rather than a frame later.
    static void PostToNextFrameStart(std::function<void()> fn);

    // While a build is open, Awake/OnEnable of new components wait until EndBuild, so that
    // builders can fill in fields after AddComponent. Builds nest.
    static void BeginBuild();
    static void EndBuild();

    static const std::vector<GameObject*>& objects() { return objects_; }
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) {
        for (GameObject* o : objects_) {
            if (!o || o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
    }
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false) {
        for (GameObject* o : objects_) {
            if (!o || o->isDestroyed() || (!includeInactive && !o->activeInHierarchy())) continue;
            for (auto& c : o->components())
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    static int liveRoutineCount();

    // Modules outside the engine (back ends, game statics) that must forget state on Reset.
    using Hook = void (*)();
    static void AddResetHook(Hook h) { resetHooks_.push_back(h); }

    // Application lifecycle, forwarded by the back ends.
    static void SendApplicationPause(bool paused);
    static void SendApplicationQuit();

    // Internal, used by GameObject / Component / SceneManager.
    static RoutineId StartRoutine(Component* owner, Routine r);
    static void StopRoutine(RoutineId id);
    static void StopRoutines(Component* owner);
    static void Register(GameObject* o);
    static void Register(Component* c);
    static void QueueAwake(Component* c);
    static void QueueStart(Component* c);
    static bool building() { return buildDepth_ > 0; }
    static void QueueDestroy(GameObject* o) { destroyQueue_.push_back(o); }
    // Immediate destruction (scene unload, Reset); inside a frame use GameObject::Destroy.
    static void DestroyNow(GameObject* o);
    static void DestroyPending();
    static void KeepAlive(GameObject* o);
    static uint32_t NextId() { return ++lastId_; }

    // The live lists: per frame hook, the components whose class overrides it and that are
    // enabled, active and started; and the enabled animators that a frame can change (one
    // holding the end of its clip rests until it plays again). Components join and leave as
    // their state changes, so a frame walks only what has something to do, in registration
    // order. A walk visits what is live when the walk reaches it, as if it checked every
    // registered component in turn: one that joins behind the walk waits for the next frame,
    // one that joins ahead of it is visited, one that leaves is skipped.
    static constexpr int kAnimatorList = Component::FRAME_HOOKS;
    static constexpr int kLiveLists = Component::FRAME_HOOKS + 1;
    static void RefreshLive(Component* c);
    // Components registered after `newest` (during the walk) are left for the next walk.
    template <class F>
    static void ForEachLive(int list, uint64_t newest, F&& f) {
        LiveComponents& l = live_[list];
        Component* const* items = l.items.data();
        size_t n = CountUpTo(items, l.items.size(), newest);
        uint64_t version = l.version;
        for (size_t i = 0; i < n;) {
            Component* c = items[i];
            const uint64_t seq = c->seq_;
            f(c);
            if (l.version == version) {
                ++i;
                continue;
            }
            // The list changed during the visit: go on with the first entry after this one.
            items = l.items.data();
            n = CountUpTo(items, l.items.size(), newest);
            version = l.version;
            i = CountUpTo(items, n, seq);
        }
    }
    // How many of the first n entries (in registration order) were registered by `seq`.
    static size_t CountUpTo(Component* const* items, size_t n, uint64_t seq) {
        // Usually all of them: a walk's list rarely holds anything newer than the walk.
        if (n == 0 || items[n - 1]->seq_ <= seq) return n;
        return static_cast<size_t>(
            std::upper_bound(items, items + n, seq, [](uint64_t s, const Component* e) { return s < e->seq_; }) -
            items);
    }
    static uint64_t newestComponent() { return lastComponentSeq_; }
    static size_t liveCount(int list) { return live_[list].items.size(); }

private:
    struct RoutineSlot {
        Routine::Handle handle;
        Component* owner;
        RoutineId id;
        bool dead;
        bool running;
    };
    struct Delayed {
        double at;
        uint64_t seq;
        Component* owner;
        std::function<void()> fn;
    };
    static void ResumeRoutines();
    [[gnu::noinline]] static void ResumeDueRoutines();
    [[gnu::noinline]] static void SweepRoutines();
    static void MarkDead(RoutineSlot& s);
    static void RunDelayed();
    static void RunPosted();
    static void RunFrameStartTasks();
    static void CompactRegistries();
    static void RunStarts();
    template <class F>
    static void ForEachLiveComponent(F&& f);

    static inline std::vector<GameObject*> objects_;
    static inline std::vector<std::unique_ptr<GameObject>> owned_;
    static inline std::vector<Component*> components_;
    static inline LiveComponents live_[kLiveLists];
    static inline uint64_t lastComponentSeq_ = 0;
    static inline std::vector<RoutineSlot> routines_;
    static inline size_t deadRoutines_ = 0;  // marked dead since the last sweep
    static inline RoutineWake routineWake_;
    static void NoteWait(const Routine::promise_type& p) {
        using Wait = Routine::promise_type::Wait;
        RoutineWake& w = routineWake_;
        if (p.wait == Wait::Seconds)
            w.at = std::min(w.at, p.resumeAt);
        else if (p.wait == Wait::Realtime)
            w.realtimeAt = std::min(w.realtimeAt, p.resumeAt);
        else
            w.everyFrame = true;  // the next frame, a condition
    }
    static inline std::vector<Delayed> delayed_;
    static inline std::vector<Delayed> delayedScratch_;
    static inline std::vector<std::function<void()>> posted_;
    static inline std::vector<std::function<void()>> frameStart_, frameStartScratch_;
    static inline std::vector<std::function<void()>> postedScratch_;
    static inline std::mutex postedMutex_;
    static inline std::atomic<bool> anyPosted_{false};  // posted_ may hold something
    static inline std::vector<Component*> awakeQueue_;
    static inline std::vector<Component*> startQueue_;
    static inline std::vector<std::unique_ptr<GameObject>> graveyard_;
    static inline std::vector<GameObject*> destroyQueue_;
    static inline int buildDepth_ = 0;
    static inline bool inTick_ = false;
    static inline bool objectsDirty_ = false;
    static inline uint32_t lastId_ = 0;
    static inline RoutineId lastRoutineId_ = 0;
    static inline uint64_t delayedSeq_ = 0;
    static inline double fixedAccumulator_ = 0;
    static inline int64_t resumingIndex_ = -1;
    static inline std::vector<Hook> resetHooks_;
};
