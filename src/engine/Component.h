#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Routine.h"

class GameObject;
class Transform;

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
    Transform* transform() const;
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
    // Raised by an Animator on the same object when its clip crosses an event time.
    virtual void OnAnimationEvent(const std::string& /*function*/) {}

    // Routines run until they finish, are stopped, or this component's object is deactivated
    // or destroyed (pooled units rely on that).
    RoutineId StartCoroutine(Routine routine);
    void StopCoroutine(RoutineId id);
    void StopAllCoroutines();
    // Delayed call bound to this component: cancelled when the component is destroyed.
    void Invoke(std::function<void()> fn, float seconds);
    void CancelInvoke();

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

private:
    friend class GameObject;
    friend class Engine;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable delivered and OnDisable not yet
    bool destroyed_ = false;
    int32_t registryIndex_ = -1;
};
