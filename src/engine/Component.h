#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/Routine.h"

class GameObject;
class Transform;
struct AnimationEvent;

// Base of every behaviour. The engine calls the virtual hooks; a component never calls its
// own hooks. Awake runs once, when its object first becomes active in the hierarchy (objects
// built by a scene or template builder get Awake after the whole build, so fields set by the
// builder are visible in Awake); Start runs once before its first Update.
class Component {
public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject = nullptr;
    // Inline, through a pointer kept when the component joins its object: the battle asks for
    // it many times a step.
    Transform* transform() const { return transform_; }
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Active in the hierarchy and enabled: the engine calls Update and friends.
    bool isActiveAndEnabled() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
    // Raised by an Animator on the same object when its clip crosses an event time. Handlers
    // compare the event's interned `id` (Animator::EventId) rather than its name.
    virtual void OnAnimationEvent(const AnimationEvent& /*event*/) {}

    // Routines run until they finish, are stopped, or this component's object is deactivated
    // or destroyed (pooled units rely on that).
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    // Delayed call bound to this component: cancelled when the component is destroyed.
    void Invoke(std::function<void()> fn, float seconds);

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // The per-frame hooks a class overrides; the frame loop calls only those. A hook the
    // check cannot see (overridden as protected or private) counts as overridden.
    enum FrameHook : uint8_t { FIXED_UPDATE = 0, UPDATE = 1, LATE_UPDATE = 2, FRAME_HOOKS = 3 };
    template <class T>
    static constexpr uint8_t FrameHooksOf();
    // Whether a class overrides OnAnimationEvent: an Animator calls only those (a unit's model
    // carries several components and usually one event relay).
    template <class T>
    static constexpr bool HandlesAnimationEvents();
    bool handlesAnimationEvents() const { return handlesAnimationEvents_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class Animator;
    // Every change of enabledCalled_ or started_ goes through these, so that the engine's
    // live lists follow at once.
    // Most components (renderers, colliders, texts) are in no live list: they skip the call.
    void SetEnabledCalled(bool on) {
        enabledCalled_ = on;
        if (frameHooks_ || animated_) RefreshLive();
    }
    void SetStarted();
    void RefreshLive();  // the engine's live lists follow this component's state
    uint8_t frameHooks_ = (1 << FRAME_HOOKS) - 1;  // all, unless AddComponent knows better
    bool animated_ = false;                        // an Animator: walked by the animation update
    bool resting_ = false;  // an Animator that no frame can change now: out of that walk
    uint8_t liveIn_ = 0;                           // the live lists that hold it now, a bit per list
    Transform* transform_ = nullptr;
    uint64_t seq_ = 0;  // registration order, the order every live list keeps
    bool enabled_ = true;
    bool handlesAnimationEvents_ = true;  // unless AddComponent knows better
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    int32_t registryIndex_ = -1;
    int32_t liveRoutines_ = 0;
};

template <class T>
constexpr bool Component::HandlesAnimationEvents() {
    using Base = void (Component::*)(const AnimationEvent&);
    if constexpr (!requires { &T::OnAnimationEvent; })
        return true;  // not visible from here (protected or private): count it as overridden
    else
        return !std::is_same_v<decltype(&T::OnAnimationEvent), Base>;
}

template <class T>
constexpr uint8_t Component::FrameHooksOf() {
    using Base = void (Component::*)();
    uint8_t hooks = 0;
    if constexpr (!requires { &T::FixedUpdate; })
        hooks |= 1 << FIXED_UPDATE;
    else if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), Base>)
        hooks |= 1 << FIXED_UPDATE;
    if constexpr (!requires { &T::Update; })
        hooks |= 1 << UPDATE;
    else if constexpr (!std::is_same_v<decltype(&T::Update), Base>)
        hooks |= 1 << UPDATE;
    if constexpr (!requires { &T::LateUpdate; })
        hooks |= 1 << LATE_UPDATE;
    else if constexpr (!std::is_same_v<decltype(&T::LateUpdate), Base>)
        hooks |= 1 << LATE_UPDATE;
    return hooks;
}
