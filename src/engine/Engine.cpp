/*
 * Runs the world one frame at a time: Tick advances the clocks, then drains queues and walks
 * components in a fixed order, while the other methods fill those queues and lists. Hooks may
 * create, stop or destroy things in the middle of a walk, so routines are first marked dead and
 * registry entries set to null; SweepRoutines and CompactRegistries free the slots after the
 * walks. Post takes a mutex so that other threads may call it, while the component, object and
 * routine state has no lock.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Http.h"
#include "engine/Input.h"
#include "engine/ObjectPool.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneManager.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"

// Takes ownership of the raw pointer. owned_ and objects_ grow together, so one worldIndex_ finds
// the object in both.
void Engine::Register(GameObject* o) {
    o->worldIndex_ = static_cast<int32_t>(owned_.size());
    owned_.emplace_back(o);
    objects_.push_back(o);
}

void Engine::Register(Component* c) {
    c->registryIndex_ = static_cast<int32_t>(components_.size());
    // Unlike registryIndex_, which compaction rewrites, seq_ stays with the component for life, so
    // the live lists can be sorted and searched by it.
    c->seq_ = ++lastComponentSeq_;
    components_.push_back(c);
}

void Engine::RefreshLive(Component* c) {
    // One bit per list. An animator that also overrides Update has 2 | 8 = 10, so the loop below
    // visits list 1 and then list 3.
    const uint8_t lists = static_cast<uint8_t>(c->frameHooks_ | (c->animated_ ? 1 << kAnimatorList : 0));
    if (!lists) return;
    const bool enabled = c->enabledCalled_ && !c->destroyed_;
    // The lists it belongs to, lowest first: most components are in one.
    for (unsigned rest = lists; rest != 0; rest &= rest - 1) {
        const int k = __builtin_ctz(rest);
        // The hook lists wait for Start; the animator list does not, it only leaves out resting
        // animators.
        const bool want = enabled && (k == kAnimatorList ? !c->resting_ : c->started_);
        const uint8_t bit = static_cast<uint8_t>(1 << k);
        if (want == ((c->liveIn_ & bit) != 0)) continue;
        LiveComponents& l = live_[k];
        // Sequence numbers are unique, so this finds the place that keeps the order when
        // inserting, and the component itself when erasing.
        auto at = std::lower_bound(l.items.begin(), l.items.end(), c->seq_,
                                   [](const Component* a, uint64_t seq) { return a->seq_ < seq; });
        if (want) {
            l.items.insert(at, c);
            c->liveIn_ |= bit;
        } else {
            l.items.erase(at);
            c->liveIn_ &= static_cast<uint8_t>(~bit);
        }
        // A ForEachLive under way compares this number after each visit and finds its place again;
        // without the change it would go on with stale pointers and counts.
        ++l.version;
    }
}

void Engine::QueueAwake(Component* c) {
    if (buildDepth_ > 0) {
        awakeQueue_.push_back(c);
        return;
    }
    if (c->destroyed_ || !c->gameObject->activeInHierarchy()) return;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // Awake may have destroyed, disabled or deactivated the component, so everything is asked
    // again.
    if (!c->destroyed_ && c->enabled_ && !c->enabledCalled_ && c->gameObject->activeInHierarchy()) {
        // Set before OnEnable runs, so that a component disabling itself inside OnEnable still
        // gets its OnDisable.
        c->SetEnabledCalled(true);
        if (!c->started_) QueueStart(c);
        c->OnEnable();
    }
}

void Engine::QueueStart(Component* c) {
    startQueue_.push_back(c);
}

void Engine::BeginBuild() {
    ++buildDepth_;
}

void Engine::EndBuild() {
    if (--buildDepth_ > 0) return;
    // Awake for everything built, then OnEnable, in creation order.
    for (size_t i = 0; i < awakeQueue_.size(); ++i) {
        // Read by index because an Awake that opens its own build can append to this queue, and
        // clears it when that build ends. The awoken_ and enabledCalled_ checks keep a hook from
        // being delivered twice.
        Component* c = awakeQueue_[i];
        if (c->destroyed_ || c->awoken_ || !c->gameObject->activeInHierarchy()) continue;
        c->awoken_ = true;
        c->Awake();
    }
    for (size_t i = 0; i < awakeQueue_.size(); ++i) {
        Component* c = awakeQueue_[i];
        if (c->destroyed_ || !c->awoken_ || !c->enabled_ || c->enabledCalled_ ||
            !c->gameObject->activeInHierarchy())
            continue;
        c->SetEnabledCalled(true);
        if (!c->started_) QueueStart(c);
        c->OnEnable();
    }
    awakeQueue_.clear();
}

// Climbs to the root first, so asking for a child marks its parents and siblings as well.
void Engine::KeepAlive(GameObject* o) {
    GameObject* root = o;
    while (root->transform.parent()) root = root->transform.parent()->gameObject;
    struct Rec {
        static void Mark(GameObject* g) {
            g->keepAlive_ = true;
            for (Transform* c : g->transform.children()) Mark(c->gameObject);
        }
    };
    Rec::Mark(root);
}

// Runs the routine at once up to its first suspension. Release leaves the handle to the engine, so
// each path that ends the routine has to destroy it. An id of 0 means nothing was started.
RoutineId Engine::StartRoutine(Component* owner, Routine r) {
    Routine::Handle h = r.Release();
    if (!h) return 0;
    if (owner && (!owner->gameObject->activeInHierarchy() || owner->destroyed_)) {
        // An inactive object cannot run routines: its deactivation would have ended them.
        h.destroy();
        return 0;
    }
    RoutineId id = ++lastRoutineId_;
    // An index, not a reference: the resumed code may start other routines and make routines_
    // reallocate.
    size_t idx = routines_.size();
    routines_.push_back({h, owner, id, false, true});
    if (owner) ++owner->liveRoutines_;
    h.resume();
    RoutineSlot& s = routines_[idx];
    s.running = false;
    // A routine that stopped itself while running is only marked dead, since a coroutine may be
    // destroyed only while suspended; its handle is destroyed here instead.
    if (s.dead || h.done()) {
        h.destroy();
        s.handle = {};
        MarkDead(s);
    } else {
        NoteWait(h.promise());
    }
    return id;
}

// Counts a slot once however often it is called, which keeps the owner's liveRoutines_ exact.
// StopRoutines trusts a zero there and skips its scan.
void Engine::MarkDead(RoutineSlot& s) {
    if (s.dead) return;
    s.dead = true;
    ++deadRoutines_;
    if (s.owner) --s.owner->liveRoutines_;
}

void Engine::StopRoutine(RoutineId id) {
    for (RoutineSlot& s : routines_) {
        if (s.id != id || s.dead) continue;
        MarkDead(s);
        if (!s.running && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
        return;
    }
}

void Engine::StopRoutines(Component* owner) {
    // Every deactivation asks; most components have no routine, so skip the scan for them.
    if (owner && owner->liveRoutines_ == 0) return;
    for (RoutineSlot& s : routines_) {
        if (s.owner != owner || s.dead) continue;
        MarkDead(s);
        if (!s.running && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    }
}

int Engine::liveRoutineCount() {
    int n = 0;
    for (const RoutineSlot& s : routines_) n += s.dead ? 0 : 1;
    return n;
}

void Engine::ResumeRoutines() {
    // Most frames of a battle come before any waiting routine's time, and end no routine.
    const RoutineWake& wake = routineWake_;
    if (wake.everyFrame || Time::time >= wake.at || Time::unscaledTime >= wake.realtimeAt)
        ResumeDueRoutines();
    // Swept only after the walk, because erasing slots during it would shift the indexes it uses.
    if (deadRoutines_ != 0) SweepRoutines();
}

void Engine::SweepRoutines() {
    deadRoutines_ = 0;
    routines_.erase(
        std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& s) { return s.dead; }),
        routines_.end());
}

void Engine::ResumeDueRoutines() {
    // Gathered again from every routine that still waits after this walk; one started during
    // the walk notes its wait as it suspends.
    routineWake_ = {};
    // The count is fixed here: a routine started during the walk has already run to its first
    // suspension and is looked at again next frame.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].dead) continue;
        Routine::Handle h = routines_[i].handle;
        auto& p = h.promise();
        bool ready = false;
        switch (p.wait) {
            case Routine::promise_type::Wait::None:
            case Routine::promise_type::Wait::Frame:
                // A routine suspended in frame 10 is ready in frame 11 at the earliest, even if
                // its time has already come.
                ready = Time::frameCount > p.suspendedFrame;
                break;
            case Routine::promise_type::Wait::Seconds:
                ready = Time::frameCount > p.suspendedFrame && Time::time >= p.resumeAt;
                break;
            case Routine::promise_type::Wait::Realtime:
                ready = Time::frameCount > p.suspendedFrame && Time::unscaledTime >= p.resumeAt;
                break;
            case Routine::promise_type::Wait::Until:
                // The condition is not called in the frame of the suspension, and an empty one
                // counts as met.
                ready = Time::frameCount > p.suspendedFrame && (!p.until || p.until());
                break;
        }
        // The condition just called may have stopped this routine and destroyed its frame, after
        // which p must not be read.
        if (routines_[i].dead) continue;
        if (!ready) {
            NoteWait(p);
            continue;
        }
        p.wait = Routine::promise_type::Wait::None;
        // Tells StopRoutine and StopRoutines to leave the handle alone while the routine's own
        // code is executing.
        routines_[i].running = true;
        h.resume();
        RoutineSlot& s = routines_[i];
        s.running = false;
        if (s.dead || h.done()) {
            h.destroy();
            s.handle = {};
            MarkDead(s);
        } else {
            NoteWait(h.promise());
        }
    }
}

void Engine::Invoke(std::function<void()> fn, float seconds, Component* owner) {
    // Kept sorted by time, then by order of asking. With calls waiting for 5 and 7, a new one for
    // 5 goes between them, so equal times run first come, first served.
    Delayed d{Time::time + static_cast<double>(seconds), ++delayedSeq_, owner, std::move(fn)};
    auto it = std::upper_bound(delayed_.begin(), delayed_.end(), d, [](const Delayed& a, const Delayed& b) {
        return a.at < b.at || (a.at == b.at && a.seq < b.seq);
    });
    delayed_.insert(it, std::move(d));
}

void Engine::CancelInvokes(Component* owner) {
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(),
                                  [owner](const Delayed& d) { return d.owner == owner; }),
                   delayed_.end());
}

void Engine::Post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(std::move(fn));
    anyPosted_.store(true, std::memory_order_release);
}

void Engine::PostToNextFrameStart(std::function<void()> fn) {
    frameStart_.push_back(std::move(fn));
}

void Engine::RunFrameStartTasks() {
    if (frameStart_.empty()) return;
    frameStartScratch_.swap(frameStart_);  // what these post runs a frame later
    for (auto& fn : frameStartScratch_) fn();
    frameStartScratch_.clear();
}

void Engine::RunDelayed() {
    size_t due = 0;
    while (due < delayed_.size() && delayed_[due].at <= Time::time) ++due;
    if (due == 0) return;
    delayedScratch_.clear();
    // Due calls are moved out before they run, since a call may itself use Invoke and shift
    // delayed_. With times 1, 1.5 and 3 at time 2, two are moved; one added now with no delay
    // waits for the next frame.
    for (size_t i = 0; i < due; ++i) delayedScratch_.push_back(std::move(delayed_[i]));
    delayed_.erase(delayed_.begin(), delayed_.begin() + static_cast<std::ptrdiff_t>(due));
    for (Delayed& d : delayedScratch_)
        if (d.fn) d.fn();
    delayedScratch_.clear();
}

void Engine::RunPosted() {
    // Most frames have nothing posted: they skip the lock.
    if (!anyPosted_.load(std::memory_order_acquire)) return;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        // Cleared under the same lock as the swap, so a later Post sets it again and its task is
        // not missed. The tasks run after the lock is released, which lets them call Post
        // themselves.
        anyPosted_.store(false, std::memory_order_relaxed);
        if (posted_.empty()) return;
        postedScratch_.swap(posted_);
    }
    for (auto& fn : postedScratch_) fn();
    postedScratch_.clear();
}

void Engine::RunStarts() {
    // Start may enable further components; those join the queue and start this frame too.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // One disabled before its Start is dropped here and queued again when enabled. Being
        // disabled and enabled again can leave two entries; started_ makes the second do nothing.
        if (c->destroyed_ || c->started_ || !c->enabledCalled_) continue;
        c->SetStarted();
        c->Start();
    }
    startQueue_.clear();
}

// Walks the whole registry, since the live lists leave out components without frame hooks.
// Destroyed entries are null until compaction, and components added by a callback are not visited.
template <class F>
void Engine::ForEachLiveComponent(F&& f) {
    size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enabledCalled_ && c->started_) f(c);
    }
}

// Delivers OnDisable to the object's components, then destroys the children, then delivers
// OnDestroy. A worldIndex_ of -1 marks an object already destroyed, so one queued beside its
// parent is handled once.
void Engine::DestroyNow(GameObject* o) {
    if (o->worldIndex_ < 0) return;
    if (o->activeInHierarchy()) {
        for (auto& c : o->components_)
            if (c->enabledCalled_) {
                c->SetEnabledCalled(false);
                c->OnDisable();
            }
    }
    o->pendingDestroy_ = true;
    while (!o->transform.children_.empty()) DestroyNow(o->transform.children_.back()->gameObject);
    for (auto& c : o->components_) {
        StopRoutines(c.get());
        CancelInvokes(c.get());
        // OnDestroy goes only to components that had their Awake; the others are just flagged.
        if (c->awoken_ && !c->destroyed_) {
            c->destroyed_ = true;
            c->OnDestroy();
        }
        c->destroyed_ = true;
        RefreshLive(c.get());
        // Set to null rather than erased, so that index walks and the other components'
        // registryIndex_ stay valid.
        if (c->registryIndex_ >= 0) components_[static_cast<size_t>(c->registryIndex_)] = nullptr;
        c->registryIndex_ = -1;
    }
    Tween::KillTarget(&o->transform);
    ObjectPool::Forget(o);
    if (Transform* p = o->transform.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &o->transform), sib.end());
        o->transform.parent_ = nullptr;
        o->transform.Changed();
        o->RefreshActiveInHierarchy();
    }
    size_t idx = static_cast<size_t>(o->worldIndex_);
    objects_[idx] = nullptr;
    // The memory stays until CompactRegistries, so pointers still held in this frame's queues can
    // be checked.
    graveyard_.push_back(std::move(owned_[idx]));
    o->worldIndex_ = -1;
    objectsDirty_ = true;
}

void Engine::DestroyPending() {
    // By index, as an OnDestroy may queue further objects; they go in the same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) DestroyNow(destroyQueue_[i]);
    destroyQueue_.clear();
}

void Engine::CompactRegistries() {
    graveyard_.clear();
    if (!objectsDirty_) return;
    objectsDirty_ = false;
    // Closes the gaps without changing the order and rewrites the stored indexes: from A, null, C,
    // object C moves to slot 1 and its worldIndex_ becomes 1.
    size_t w = 0;
    for (size_t r = 0; r < owned_.size(); ++r) {
        if (!owned_[r]) continue;
        if (w != r) owned_[w] = std::move(owned_[r]);
        objects_[w] = owned_[w].get();
        objects_[w]->worldIndex_ = static_cast<int32_t>(w);
        ++w;
    }
    owned_.resize(w);
    objects_.resize(w);
    w = 0;
    for (size_t r = 0; r < components_.size(); ++r) {
        if (!components_[r]) continue;
        components_[w] = components_[r];
        components_[w]->registryIndex_ = static_cast<int32_t>(w);
        ++w;
    }
    components_.resize(w);
}

void Engine::Tick(float frameSeconds) {
    inTick_ = true;
    // A negative time counts as zero, and a long stall is cut to maximumDeltaTime, which also
    // bounds the fixed steps it can cause.
    float dt = std::min(std::max(frameSeconds, 0.0f), Time::maximumDeltaTime);
    Time::frameCount++;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime += dt;
    float scaled = dt * Time::timeScale;
    Time::time += scaled;
    fixedAccumulator_ += scaled;

    Input::BeginFrame();
    // Answers that arrived since the last frame continue on the main thread, before Update.
    Http::Poll();
    // Most frames have nothing waiting in the queues below: each is asked before it is run.
    if (!frameStart_.empty()) RunFrameStartTasks();
    if (!startQueue_.empty()) RunStarts();

    const double step = Time::fixedDeltaTime;
    // The small tolerance keeps rounding from delaying a step that is due. With a step of 0.02, an
    // accumulated 0.05 runs two steps and carries 0.01 over. The tolerance can leave a tiny
    // negative rest, which is set to zero after the loop.
    while (fixedAccumulator_ + 1e-9 >= step) {
        fixedAccumulator_ -= step;
        Time::fixedTime += step;
        Time::inFixedTimeStep = true;
        Time::deltaTime = Time::fixedDeltaTime;
        ForEachLive(Component::FIXED_UPDATE, newestComponent(), [](Component* c) { c->FixedUpdate(); });
        Time::inFixedTimeStep = false;
    }
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;

    // Fixed steps left their own step length in deltaTime; Update and what follows need the
    // frame's.
    Time::deltaTime = scaled;
    EventSystem::ProcessPointer();
    ForEachLive(Component::UPDATE, newestComponent(), [](Component* c) { c->Update(); });
    Animator::UpdateAll(scaled);
    ForEachLive(Component::LATE_UPDATE, newestComponent(), [](Component* c) { c->LateUpdate(); });
    ResumeRoutines();
    Tween::UpdateAll(scaled);
    ParticleSystem::UpdateAll(scaled);
    if (!delayed_.empty() && delayed_.front().at <= Time::time) RunDelayed();
    if (anyPosted_.load(std::memory_order_acquire)) RunPosted();
    if (!destroyQueue_.empty()) DestroyPending();
    SceneManager::ProcessPending();
    // Objects queued during the scene change go in this frame too, before compaction frees their
    // memory.
    if (!destroyQueue_.empty()) DestroyPending();
    if (objectsDirty_ || !graveyard_.empty()) CompactRegistries();
    inTick_ = false;
}

void Engine::SendApplicationPause(bool paused) {
    ForEachLiveComponent([paused](Component* c) { c->OnApplicationPause(paused); });
}

void Engine::SendApplicationQuit() {
    ForEachLiveComponent([](Component* c) { c->OnApplicationQuit(); });
}

void Engine::Reset() {
    // Emptied first, so that nothing waiting gets Awake or Start while the world is taken down.
    awakeQueue_.clear();
    startQueue_.clear();
    buildDepth_ = 0;
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* o = objects_[i];
        // Roots only: DestroyNow takes the children along. The loop rereads the size, so roots
        // created by an OnDestroy are destroyed too.
        if (o && !o->transform.parent()) DestroyNow(o);
    }
    destroyQueue_.clear();
    objectsDirty_ = true;
    CompactRegistries();
    for (LiveComponents& l : live_) {
        l.items.clear();
        ++l.version;
    }
    // Routines without an owner are not ended by destroying objects, so their handles are
    // destroyed here.
    for (RoutineSlot& s : routines_)
        if (s.handle) s.handle.destroy();
    routines_.clear();
    deadRoutines_ = 0;
    routineWake_ = {};
    delayed_.clear();
    frameStart_.clear();
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.clear();
        anyPosted_.store(false, std::memory_order_relaxed);
    }
    Time::time = Time::unscaledTime = Time::fixedTime = 0;
    Time::deltaTime = Time::unscaledDeltaTime = 0;
    Time::timeScale = 1;
    Time::frameCount = 0;
    fixedAccumulator_ = 0;
    Tween::ResetAll();
    ObjectPool::ResetAll();
    SceneManager::ResetAll();
    Input::ResetAll();
    EventSystem::ResetAll();
    Http::Abandon();
    // Hooks run last, when the engine's own state is already cleared; the list of hooks itself is
    // kept for the next Reset.
    for (Hook h : resetHooks_) h();
}
