// GetComponent for the UI's hit test, layout and opacity. They ask the same few questions (a Graphic
// here? a CanvasGroup, a Canvas, a RectTransform?) of every object of the screen on each press,
// and GetComponent answers with a dynamic_cast per component, where one that misses walks the
// whole class chain. These answer the same, in the same order, from a table per asked type
// that holds, for each dynamic type met, whether it is one: one dynamic_cast per type ever.
#pragma once
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/GameObject.h"

namespace UiFind {

template <class T>
T* As(Component* c) {
    static std::unordered_map<const std::type_info*, bool> is;
    auto [it, fresh] = is.try_emplace(&typeid(*c), false);
    if (fresh) it->second = dynamic_cast<T*>(c) != nullptr;
    return it->second ? static_cast<T*>(c) : nullptr;
}

// The first component of `o` that is a T, as o->GetComponent<T>().
template <class T>
T* Get(const GameObject* o) {
    for (const auto& c : o->components())
        if (T* t = As<T>(c.get())) return t;
    return nullptr;
}

// As o->GetComponentInParent<T>(): `o` itself first, then up its parents.
template <class T>
T* InParent(const GameObject* o) {
    for (const Transform* t = &o->transform; t; t = t->parent())
        if (T* c = Get<T>(t->gameObject)) return c;
    return nullptr;
}

// As o->GetComponentsInChildren(out): every T of `o` and of its active children, depth first.
template <class T>
void InChildren(const GameObject* o, std::vector<T*>& out) {
    if (!o->activeInHierarchy()) return;
    for (const auto& c : o->components())
        if (T* t = As<T>(c.get())) out.push_back(t);
    for (const Transform* c : o->transform.children()) InChildren(c->gameObject, out);
}

}  // namespace UiFind
