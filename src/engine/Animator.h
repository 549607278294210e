#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/Component.h"

using AnimationEventId = uint32_t;

struct AnimationEvent {
    float time;            // seconds into the clip
    std::string function;  // its name; delivered to OnAnimationEvent of the components on this object
    AnimationEventId id = 0;  // Animator::EventId(function), filled in by AddState
};

struct AnimationState {
    std::string name;
    float length = 1;  // seconds
    bool loop = false;
    std::vector<AnimationEvent> events;
};

// Named states with a clip length, a loop flag and timed events. Play switches at once and
// from the start; events fire once each time the clip time crosses them (every loop for
// looping clips). What a state looks like is up to the figure: posers read `stateName()` and
// `time()` in LateUpdate.
class Animator : public Component {
public:
    Animator();
    ~Animator() override;
    std::string defaultState = "Idle";
    // Clip seconds per game second; below 0 the clip runs back (no event fires on the way).
    float speed() const { return speed_; }
    void SetSpeed(float s);

    // Events are sorted by time here; a state is not changed after it is added.
    const AnimationState& AddState(AnimationState s);
    // The same number for the same event name, for the whole process (never 0): handlers
    // compare numbers instead of texts on every event.
    static AnimationEventId EventId(const std::string& name);
    bool HasState(const std::string& name) const;
    const AnimationState* FindState(const std::string& name) const;
    void Play(const std::string& state);
    float GetClipLength(const std::string& state) const;

    const std::string& stateName() const { return current_ ? current_->name : empty_; }
    float time() const { return time_; }  // seconds into the current state, wrapped for loops
    int loopCount() const { return loops_; }
    // The transition in progress on the first layer; states switch at once, so there is none.
    const std::string& CurrentTransitionName() const { return empty_; }

    void OnEnable() override;

    static void UpdateAll(float dt);

private:
    // The common frame, inline in the walk: the time moves and stays short of the next event
    // and of the clip's end. False when the frame needs Advance.
    bool QuietStep(float dt) {
        const float to = time_ + dt * speed_;
        if (!(time_ <= to && to < quietBefore_)) return false;
        time_ = to;
        return true;
    }
    // A frame that QuietStep could not take.
    void Advance(float dt);
    // The full walk of a frame: events, loops, the end of the clip. Kept out of line so that
    // Advance's own short cases (a frame that the event times show to pass no event) stay a few
    // instructions.
    [[gnu::noinline]] void AdvanceClip(float dt);
    void Fire(float from, float to, bool includeFrom);
    // Works out quietBefore_ and whether it rests again after the state, its time, its
    // freshness or its speed changed.
    void Requiet();
    std::vector<AnimationState> states_;
    const AnimationState* current_ = nullptr;
    float time_ = 0;
    int loops_ = 0;
    bool fresh_ = false;  // events at time 0 fire on the first update after Play
    // A frame that moves the time forward to below this crosses no event and no end of the
    // clip: the next event after time_, else the clip's length (never, while fresh or stopped).
    float quietBefore_ = -std::numeric_limits<float>::infinity();
    float speed_ = 1;
    static inline const std::string empty_;
};
