#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

// An oriented box in its object's space, for ray casts. No rigid bodies: the game only asks
// what a ray meets.
class BoxCollider : public Component {
public:
    BoxCollider();
    ~BoxCollider() override;
    Vec3 center;
    Vec3 size = Vec3::One();
    bool isTrigger = false;

    static const std::vector<BoxCollider*>& All();
};

struct RaycastHit {
    Vec3 point;
    Vec3 normal;
    float distance = 0;
    BoxCollider* collider = nullptr;
};

class Physics {
public:
    static constexpr float kInfinity = 3.0e38f;
    static inline bool queriesHitTriggers = true;
    // Nearest hit among enabled colliders of active objects whose layer is in layerMask.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kInfinity, int layerMask = ~0);
};
