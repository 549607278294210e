#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/Math.h"

class GameObject;

// Objects borrowed by name. A pool is a registered factory (the template) plus the copies it
// has made; Spawn hands out an inactive copy (or a new one) activated at the given place,
// Despawn takes it back. Pools grow on demand and forget everything when the scene unloads.
class ObjectPool {
public:
    using Factory = std::function<GameObject*()>;
    static void Register(const std::string& name, Factory factory);
    static bool Has(const std::string& name);
    static GameObject* Spawn(const std::string& name, Vec3 position, Quat rotation = Quat::Identity());
    // A pool looked up once, for callers that spawn from it often (a shooter's bullets): the
    // name's lookup is skipped. A reference outlives nothing: after ResetAll it finds no pool.
    struct Ref {
        int index = -1;
        uint32_t generation = 0;
    };
    static Ref Find(const std::string& name);
    static bool Valid(Ref ref);
    static GameObject* Spawn(Ref ref, Vec3 position, Quat rotation = Quat::Identity());
    // Back to its pool: deactivated and unparented. Objects the pool didn't make are destroyed.
    static void Despawn(GameObject* obj);
    static int CountActive(const std::string& name);
    static int CountTotal(const std::string& name);
    // Drops the instances (the scene owning them is going away); factories stay registered.
    static void ClearInstances();

    // Engine internals.
    static void Forget(GameObject* obj);
    static void ResetAll();

private:
    // Out of the free list, placed and activated.
    static GameObject* Place(GameObject* o, Vec3 position, Quat rotation);
};
