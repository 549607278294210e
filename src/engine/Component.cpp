/*
 * Passes a component's requests on to Engine, naming the component as owner of its routines and
 * delayed calls, and turns enabling into OnEnable and OnDisable. enabled_ is what was asked for;
 * enabledCalled_ is what has been delivered.
 */
#include "engine/Component.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"

const std::string& Component::name() const {
    return gameObject->name;
}

void Component::RefreshLive() {
    Engine::RefreshLive(this);
}

void Component::SetStarted() {
    started_ = true;
    if (frameHooks_ || animated_) Engine::RefreshLive(this);
}

bool Component::isActiveAndEnabled() const {
    return enabledCalled_;
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Here only the request is stored: once the object is active and awake, Engine reads enabled_
    // to decide on OnEnable.
    if (destroyed_ || !gameObject->activeInHierarchy() || !awoken_) return;
    if (on && !enabledCalled_) {
        SetEnabledCalled(true);
        if (!started_) Engine::QueueStart(this);
        OnEnable();
    } else if (!on && enabledCalled_) {
        SetEnabledCalled(false);
        OnDisable();
    }
}

RoutineId Component::StartCoroutine(Routine routine) {
    return Engine::StartRoutine(this, std::move(routine));
}
void Component::StopCoroutine(RoutineId id) {
    Engine::StopRoutine(id);
}
void Component::StopAllCoroutines() {
    Engine::StopRoutines(this);
}
void Component::Invoke(std::function<void()> fn, float seconds) {
    Engine::Invoke(std::move(fn), seconds, this);
}
