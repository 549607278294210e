/*
 * Lends out GameObjects from named pools and takes them back for reuse. Spawn finds the pool, Take
 * pops a free object or has Make build one, and Place positions and activates it; Despawn reverses
 * this. An object's poolId is its pool's position in the Pools vector, which holds because pools
 * are added at the end and removed only all together. The pooledFree_ flag marks the objects that
 * are in a free list.
 */
#include "engine/ObjectPool.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

namespace {
// `all` tracks both lent and free objects, `free` just those ready to lend. The pointers don't own
// anything, so Forget has to remove an object that is going away.
struct Pool {
    std::string name;
    ObjectPool::Factory factory;
    std::vector<GameObject*> free;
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
// The pointer lasts only until a new name is registered, as the vector may then move its pools.
Pool* Find(const std::string& name) {
    auto it = Index().find(name);
    return it == Index().end() ? nullptr : &Pools()[static_cast<size_t>(it->second)];
}
// The factory must not register a new pool, since `p` refers into the vector. If it returns null,
// nothing is tracked and the null reaches Spawn's caller.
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
    if (Pool* p = ::Find(name)) {
        // Objects already made by the old factory stay in the pool and are still handed out.
        p->factory = std::move(factory);
        return;
    }
    Index()[name] = static_cast<int>(Pools().size());
    Pools().push_back({name, std::move(factory), {}, {}});
}

bool ObjectPool::Has(const std::string& name) {
    return ::Find(name) != nullptr;
}

namespace {
// Bumped by ResetAll, so that references taken before it find nothing.
uint32_t generation = 1;

// A free copy, or a new one.
GameObject* Take(Pool& p, int id) {
    if (p.free.empty()) return Make(p, id);
    GameObject* o = p.free.back();
    p.free.pop_back();
    return o;
}
}  // namespace

GameObject* ObjectPool::Place(GameObject* o, Vec3 position, Quat rotation) {
    if (!o) return nullptr;
    o->pooledFree_ = false;
    // Placed before activation, so whatever runs on activation sees the final position and
    // rotation.
    o->transform.SetPosition(position);
    o->transform.SetRotation(rotation);
    o->SetActive(true);
    return o;
}

GameObject* ObjectPool::Spawn(const std::string& name, Vec3 position, Quat rotation) {
    Pool* p = ::Find(name);
    if (!p) {
        Debug::LogError("ObjectPool: no pool named " + name);
        return nullptr;
    }
    return Place(Take(*p, static_cast<int>(p - Pools().data())), position, rotation);
}

ObjectPool::Ref ObjectPool::Find(const std::string& name) {
    Pool* p = ::Find(name);
    return p ? Ref{static_cast<int>(p - Pools().data()), generation} : Ref{};
}

bool ObjectPool::Valid(Ref ref) {
    // A default Ref has generation 0 and the counter starts at 1, so it fails here. A Ref {0, 1}
    // also fails after one ResetAll, even if a new pool then sits at index 0.
    return ref.generation == generation && ref.index >= 0 && static_cast<size_t>(ref.index) < Pools().size();
}

GameObject* ObjectPool::Spawn(Ref ref, Vec3 position, Quat rotation) {
    if (!Valid(ref)) {
        Debug::LogError("ObjectPool: a pool reference outlived its pool");
        return nullptr;
    }
    return Place(Take(Pools()[static_cast<size_t>(ref.index)], ref.index), position, rotation);
}

void ObjectPool::Despawn(GameObject* obj) {
    if (!obj || obj->isDestroyed()) return;
    if (obj->poolId < 0 || static_cast<size_t>(obj->poolId) >= Pools().size()) {
        GameObject::Destroy(obj);
        return;
    }
    Pool& p = Pools()[static_cast<size_t>(obj->poolId)];
    // A second push would let two Spawns hand out the same object.
    if (obj->pooledFree_) return;  // already back
    obj->SetActive(false);
    obj->transform.SetParent(nullptr, true);
    p.free.push_back(obj);
    obj->pooledFree_ = true;
}


int ObjectPool::CountActive(const std::string& name) {
    Pool* p = ::Find(name);
    return p ? static_cast<int>(p->all.size() - p->free.size()) : 0;
}

int ObjectPool::CountTotal(const std::string& name) {
    Pool* p = ::Find(name);
    return p ? static_cast<int>(p->all.size()) : 0;
}

void ObjectPool::ClearInstances() {
    for (Pool& p : Pools()) {
        // The objects keep their poolId, so a flag left set would make a later Despawn return
        // early.
        for (GameObject* o : p.free) o->pooledFree_ = false;
        p.free.clear();
        p.all.clear();
    }
}

void ObjectPool::Forget(GameObject* obj) {
    if (obj->poolId < 0 || static_cast<size_t>(obj->poolId) >= Pools().size()) return;
    Pool& p = Pools()[static_cast<size_t>(obj->poolId)];
    p.free.erase(std::remove(p.free.begin(), p.free.end(), obj), p.free.end());
    p.all.erase(std::remove(p.all.begin(), p.all.end(), obj), p.all.end());
    // From here on, Despawn destroys the object instead of pooling it.
    obj->poolId = -1;
    obj->pooledFree_ = false;
}

void ObjectPool::ResetAll() {
    for (Pool& p : Pools())
        for (GameObject* o : p.free) o->pooledFree_ = false;
    Pools().clear();
    ++generation;
    Index().clear();
}
