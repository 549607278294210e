#pragma once
#include <algorithm>
#include <vector>

// Every live component of one type, in creation order. The ray casts, the particles and the
// renderers walk these lists instead of scanning the whole world with dynamic_cast; a walker
// skips the entries that are not isActiveAndEnabled(). A type joins by calling Add in its
// constructor and Remove in its destructor. Entries leave only with their component (objects
// die at the end of a frame), so enabling or disabling in the middle of a walk never shifts
// what the walk visits next and the order units act in stays the same from run to run.
template <class T>
class ComponentList {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* c) { Items().push_back(c); }
    static void Remove(T* c) {
        auto& items = Items();
        // The newest go first (pooled bullets and effects): search from the back.
        auto it = std::find(items.rbegin(), items.rend(), c);
        if (it != items.rend()) items.erase(std::next(it).base());
    }

private:
    // Never destroyed: components may outlive static destruction order at process exit.
    static std::vector<T*>& Items() {
        static auto* items = new std::vector<T*>();
        return *items;
    }
};
