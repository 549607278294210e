/*
 * Hands out reusable objects from named pools, kept in one vector with a map from name to
 * position. Each pooled object carries that position as its poolId, so Despawn and Forget reach
 * the pool without a name. Spawn prefers a waiting object and otherwise has Make build one, while
 * Despawn puts it back on the waiting list.
 */
#include "engine/ObjectPool.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {
struct Pool {
    std::string name;
    ObjectPool::Factory factory;
    std::vector<GameObject*> free;
    // Holds waiting and borrowed objects alike; CountActive relies on `free` being a subset of it.
    std::vector<GameObject*> all;
};
std::vector<Pool>& Pools() {
    static std::vector<Pool> pools;
    return pools;
}
std::unordered_map<std::string, int>& Index() {
    static std::unordered_map<std::string, int> idx;
    return idx;
}
// The result points into the vector, so it is good only until a new pool is added.
Pool* Find(const std::string& name) {
    auto it = Index().find(name);
    return it == Index().end() ? nullptr : &Pools()[static_cast<size_t>(it->second)];
}
GameObject* Make(Pool& p, int id) {
    Engine::BeginBuild();
    GameObject* o = p.factory();
    if (o) {
        o->SetActive(false);
        o->poolId = id;
        p.all.push_back(o);
    }
    Engine::EndBuild();
    return o;
}
}  // namespace

void ObjectPool::Register(const std::string& name, Factory factory) {
    if (Pool* p = Find(name)) {
        // Only the factory is replaced: copies already made stay and are still handed out first.
        p->factory = std::move(factory);
        return;
    }
    // The size before the push is the new pool's position, so the third pool gets 2.
    Index()[name] = static_cast<int>(Pools().size());
    Pools().push_back({name, std::move(factory), {}, {}});
}

bool ObjectPool::Has(const std::string& name) {
    return Find(name) != nullptr;
}

GameObject* ObjectPool::Spawn(const std::string& name, Vec3 position, Quat rotation) {
    Pool* p = Find(name);
    if (!p) {
        Debug::LogError("ObjectPool: no pool named " + name);
        return nullptr;
    }
    const int id = static_cast<int>(p - Pools().data());
    GameObject* o = nullptr;
    if (!p->free.empty()) {
        o = p->free.back();
        p->free.pop_back();
    } else {
        o = Make(*p, id);
        if (!o) return nullptr;
    }
    // Placed while still inactive, so whatever activation triggers sees the new position.
    o->transform.SetPosition(position);
    o->transform.SetRotation(rotation);
    o->SetActive(true);
    return o;
}

void ObjectPool::Despawn(GameObject* obj) {
    if (!obj || obj->isDestroyed()) return;
    // Also catches the -1 that Forget leaves behind.
    if (obj->poolId < 0 || static_cast<size_t>(obj->poolId) >= Pools().size()) {
        GameObject::Destroy(obj);
        return;
    }
    Pool& p = Pools()[static_cast<size_t>(obj->poolId)];
    if (std::find(p.free.begin(), p.free.end(), obj) != p.free.end()) return;  // already back
    obj->SetActive(false);
    obj->transform.SetParent(nullptr, true);
    p.free.push_back(obj);
}


int ObjectPool::CountActive(const std::string& name) {
    Pool* p = Find(name);
    return p ? static_cast<int>(p->all.size() - p->free.size()) : 0;
}

int ObjectPool::CountTotal(const std::string& name) {
    Pool* p = Find(name);
    return p ? static_cast<int>(p->all.size()) : 0;
}

void ObjectPool::ClearInstances() {
    // The pools keep their positions, so the index stays valid.
    for (Pool& p : Pools()) {
        p.free.clear();
        p.all.clear();
    }
}

// Takes the object out of both lists, so Spawn can't hand out a dead pointer and the counts stay
// right.
void ObjectPool::Forget(GameObject* obj) {
    if (obj->poolId < 0 || static_cast<size_t>(obj->poolId) >= Pools().size()) return;
    Pool& p = Pools()[static_cast<size_t>(obj->poolId)];
    p.free.erase(std::remove(p.free.begin(), p.free.end(), obj), p.free.end());
    p.all.erase(std::remove(p.all.begin(), p.all.end(), obj), p.all.end());
    obj->poolId = -1;
}

void ObjectPool::ResetAll() {
    // Index values are positions in the vector, so both must be cleared together.
    Pools().clear();
    Index().clear();
}
