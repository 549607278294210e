#include "engine/Animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/GameObject.h"

Animator::Animator() {
    animated_ = true;
}
Animator::~Animator() = default;

AnimationEventId Animator::EventId(const std::string& name) {
    // Never destroyed: relays keep their ids in statics that may outlive this table.
    static auto* names = new std::vector<std::string>();
    for (size_t i = 0; i < names->size(); ++i)
        if ((*names)[i] == name) return static_cast<AnimationEventId>(i + 1);
    names->push_back(name);
    return static_cast<AnimationEventId>(names->size());
}

const AnimationState& Animator::AddState(AnimationState s) {
    for (AnimationEvent& e : s.events) e.id = EventId(e.function);
    std::sort(s.events.begin(), s.events.end(), [](auto& a, auto& b) { return a.time < b.time; });
    // Only the vector may reallocate: remember the current state by name.
    std::string cur = current_ ? current_->name : std::string();
    states_.push_back(std::move(s));
    if (!cur.empty()) current_ = FindState(cur);
    Requiet();
    return states_.back();
}

bool Animator::HasState(const std::string& name) const {
    return FindState(name) != nullptr;
}

const AnimationState* Animator::FindState(const std::string& name) const {
    for (auto& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

void Animator::Play(const std::string& state) {
    const AnimationState* s = FindState(state);
    if (!s) return;
    current_ = s;
    time_ = 0;
    loops_ = 0;
    fresh_ = true;
    Requiet();
}

void Animator::SetSpeed(float s) {
    speed_ = s;
    Requiet();
}

void Animator::Requiet() {
    quietBefore_ = -std::numeric_limits<float>::infinity();
    // A clip that does not loop, at its end (not fresh), holds it while the time does not run
    // back: frames change nothing, so it leaves the walk until it plays or turns back. Frames
    // never run back themselves (Tick clamps them and the time scale is 0 or more).
    bool rests = false;
    if (current_ && !fresh_ && current_->length > 0) {
        rests = !current_->loop && time_ >= current_->length && speed_ >= 0;
        quietBefore_ = current_->length;
        for (const AnimationEvent& e : current_->events)  // sorted by time
            if (e.time > time_) {
                quietBefore_ = std::min(quietBefore_, e.time);
                break;
            }
    }
    if (rests != resting_) {
        resting_ = rests;
        Engine::RefreshLive(this);
    }
}

float Animator::GetClipLength(const std::string& state) const {
    const AnimationState* s = FindState(state);
    return s ? s->length : 0;
}

void Animator::OnEnable() {
    // A re-enabled figure (a pooled unit) starts again in its default state.
    if (const AnimationState* s = FindState(defaultState)) {
        current_ = s;
        time_ = 0;
        loops_ = 0;
        fresh_ = false;
        Requiet();
    }
}

namespace {
// Whether Fire(from, to, includeFrom) could fire anything, from the first and last event times
// alone (AddState sorts them): most frames of a clip pass no event, and this saves the call.
bool MayFire(const AnimationState& s, float from, float to, bool includeFrom) {
    if (s.events.empty()) return false;
    const float first = s.events.front().time, last = s.events.back().time;
    return !(first > to || last < from || (last == from && !includeFrom));
}
}  // namespace

void Animator::Fire(float from, float to, bool includeFrom) {
    // The state may change inside an event: stop firing the old clip's events then.
    const AnimationState* s = current_;
    for (size_t i = 0; i < s->events.size(); ++i) {
        float t = s->events[i].time;
        if ((t > from || (includeFrom && t == from)) && t <= to) {
            const AnimationEvent& event = s->events[i];
            auto& comps = gameObject->components();
            for (size_t c = 0; c < comps.size(); ++c)
                if (comps[c]->handlesAnimationEvents() && comps[c]->isActiveAndEnabled())
                    comps[c]->OnAnimationEvent(event);
            if (current_ != s || !isActiveAndEnabled()) return;
            if (time_ == 0 && fresh_) return;  // the event restarted this clip
        }
    }
}

void Animator::Advance(float dt) {
    const AnimationState* s = current_;
    if (!s) return;
    const float to = time_ + dt * speed_;
    // A finished clip that does not loop holds its end; a frame that the first and last event
    // times alone show to pass no event only moves the time too.
    if (!fresh_ && s->length > 0) {
        if (to < s->length ? !MayFire(*s, time_, to, false) : !s->loop && time_ >= s->length) {
            time_ = std::min(to, s->length);
            Requiet();
            return;
        }
    }
    AdvanceClip(dt);
    Requiet();
}

void Animator::AdvanceClip(float dt) {
    const AnimationState* s = current_;
    float from = time_;
    bool includeFrom = fresh_;
    fresh_ = false;
    float to = from + dt * speed_;
    if (s->length <= 0) return;
    if (!s->loop) {
        float end = std::min(to, s->length);
        if ((from < s->length || includeFrom) && MayFire(*s, from, end, includeFrom))
            Fire(from, end, includeFrom);
        if (current_ == s && !fresh_) time_ = end;
        return;
    }
    // Loop: fire up to the end, wrap, and fire again from 0 (one pass per completed loop).
    while (to >= s->length && current_ == s && !fresh_) {
        Fire(from, s->length, includeFrom);
        if (current_ != s || fresh_) return;
        to -= s->length;
        from = 0;
        ++loops_;
        includeFrom = false;
        time_ = 0;
        // An event at exactly 0 belongs to the new loop.
        for (auto& e : s->events)
            if (e.time == 0) {
                Fire(-1, 0, false);
                break;
            }
        if (current_ != s || fresh_) return;
    }
    if (current_ != s || fresh_) return;
    if (MayFire(*s, from, to, includeFrom)) Fire(from, to, includeFrom);
    if (current_ == s && !fresh_) time_ = to;
}

void Animator::UpdateAll(float dt) {
    // Animators enabled during the walk (a pooled figure set up by a clip event) are advanced
    // in it too.
    Engine::ForEachLive(Engine::kAnimatorList, UINT64_MAX,
                        [dt](Component* c) {
                            auto* a = static_cast<Animator*>(c);
                            if (!a->QuietStep(dt)) a->Advance(dt);
                        });
}
