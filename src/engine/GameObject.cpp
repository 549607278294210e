/*
 * Creates scene nodes, marks them for deferred destruction and turns changes of active state into
 * component hooks. SetActive works in two passes: the cached flags of the subtree are rewritten
 * first, and only then are hooks called or queued down the same tree. A hook therefore starts with
 * the flags below it already up to date.
 */
#include "engine/GameObject.h"

#include "engine/Engine.h"

GameObject* GameObject::Create(std::string name, Transform* parent, bool active) {
    auto* o = new GameObject();
    o->name = std::move(name);
    o->activeSelf_ = active;
    o->id_ = Engine::NextId();
    Engine::Register(o);
    if (parent) {
        o->transform.parent_ = parent;
        parent->children_.push_back(&o->transform);
    }
    // The cached flag starts out true, so this turns it off for an object created inactive or
    // under an inactive parent.
    o->RefreshActiveInHierarchy();
    return o;
}

void GameObject::Destroy(GameObject* obj) {
    if (!obj || obj->pendingDestroy_) return;
    struct Mark {
        static void Rec(GameObject* o) {
            o->pendingDestroy_ = true;
            for (Transform* c : o->transform.children()) Rec(c->gameObject);
        }
    };
    // The whole subtree is marked at once, so Find skips it and a later Destroy of a child returns
    // early; only the root is queued.
    Mark::Rec(obj);
    Engine::QueueDestroy(obj);
}

GameObject* GameObject::Find(const std::string& name) {
    for (GameObject* o : Engine::objects())
        if (o && !o->pendingDestroy_ && o->name == name && o->activeInHierarchy()) return o;
    return nullptr;
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transform.parent();
    const bool now = activeSelf_ && (parent == nullptr || parent->gameObject->activeInHierarchy_);
    // Below an object whose state did not change nothing changes either.
    if (now == activeInHierarchy_) return;
    // Stored before the recursion because each child computes its own state from this flag.
    activeInHierarchy_ = now;
    for (Transform* child : transform.children()) child->gameObject->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Must be read before the refresh overwrites it, or no change would be noticed and no hook
    // delivered.
    bool was = activeInHierarchy();
    activeSelf_ = on;
    RefreshActiveInHierarchy();
    OnHierarchyActiveMaybeChanged(was);
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    Component* raw = c.get();
    raw->gameObject = this;
    raw->transform_ = &transform;
    components_.push_back(std::move(c));
    Engine::Register(raw);
    if (activeInHierarchy()) Engine::QueueAwake(raw);
}

void GameObject::OnHierarchyActiveMaybeChanged(bool wasActive) {
    bool now = activeInHierarchy();
    if (now != wasActive) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
    // Index loops: a hook may add components or children while we walk.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyed_) continue;
        if (nowActive) {
            // A pooled object coming back: awake long ago, enabled, only its OnEnable is due.
            // Everything else (a build open, a first Awake) takes the engine's full path.
            if (c->awoken_ && c->enabled_ && !c->enabledCalled_ && activeInHierarchy_ && !Engine::building()) {
                // Marked before the hook runs, so an OnEnable that deactivates this object still
                // gets its matching OnDisable.
                c->SetEnabledCalled(true);
                if (!c->started_) Engine::QueueStart(c);
                c->OnEnable();
            } else {
                Engine::QueueAwake(c);
            }
        } else {
            if (c->enabledCalled_) {
                c->SetEnabledCalled(false);
                c->OnDisable();
            }
            // Outside the test above, so routines stop even where no OnEnable was delivered.
            if (c->liveRoutines_ != 0) Engine::StopRoutines(c);
        }
    }
    for (size_t i = 0; i < transform.children().size(); ++i) {
        GameObject* child = transform.children()[i]->gameObject;
        // A child switched off itself did not change with its parent; the second test skips one
        // whose state a hook has altered meanwhile.
        if (child->activeSelf_ && child->activeInHierarchy() == nowActive)
            child->PropagateActivation(nowActive);
    }
}
