#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

// A named node of the scene with a transform and owned components. Objects are owned by the
// engine's world; Destroy is deferred to the end of the frame so that nothing in the middle of
// a frame sees a dangling pointer.
class GameObject {
public:
    // New objects are active. Builders of templates should pass active = false, fill the
    // components' fields and activate the object (or let the pool/scene activate it).
    static GameObject* Create(std::string name, Transform* parent = nullptr, bool active = true);
    static void Destroy(GameObject* obj);              // end of frame; children go with it
    static GameObject* Find(const std::string& name);  // first active object with this name

    std::string name;
    int layer = 0;
    Transform transform{this};
    uint32_t id() const { return id_; }
    int poolId = -1;  // set by the object pool for the objects it owns

    bool activeSelf() const { return activeSelf_; }
    // Kept up to date by SetActive and reparenting, so asking costs no walk up the parents.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    bool isDestroyed() const { return pendingDestroy_; }
    bool keepAlive() const { return keepAlive_; }  // survives scene loads

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        raw->frameHooks_ = Component::FrameHooksOf<T>();
        raw->handlesAnimationEvents_ = Component::HandlesAnimationEvents<T>();
        Attach(std::move(owned));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* c : transform.children())
            if (T* t = c->gameObject->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* c : transform.children())
            c->gameObject->GetComponentsInChildren<T>(out, includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform; t; t = t->parent())
            if (T* c = t->gameObject->GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class Engine;
    friend class Transform;
    friend class SceneManager;
    friend class ObjectPool;
    GameObject() = default;
    void Attach(std::unique_ptr<Component> c);
    // Delivers Awake/OnEnable or OnDisable after anything that may have changed whether this
    // object (and its children) are active in the hierarchy.
    void OnHierarchyActiveMaybeChanged(bool wasActive);
    void PropagateActivation(bool nowActive);
    // Recomputes activeInHierarchy_ here and below after activeSelf_ or the parent changed.
    void RefreshActiveInHierarchy();

    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool pendingDestroy_ = false;
    bool keepAlive_ = false;
    bool pooledFree_ = false;  // waiting in its pool's free list
    uint32_t id_ = 0;
    int32_t worldIndex_ = -1;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject->GetComponentInParent<T>();
}
