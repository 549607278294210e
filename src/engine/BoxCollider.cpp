/*
 * Finds the nearest box a ray meets by walking the list that a BoxCollider joins in its
 * constructor and leaves in its destructor. Each box is tested in a frame that undoes its position
 * and rotation but not its scale, so distances along the ray stay in world units and compare
 * directly between boxes.
 */
#include "engine/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/ComponentList.h"
#include "engine/GameObject.h"

BoxCollider::BoxCollider() {
    ComponentList<BoxCollider>::Add(this);
}
BoxCollider::~BoxCollider() {
    ComponentList<BoxCollider>::Remove(this);
}
const std::vector<BoxCollider*>& BoxCollider::All() {
    return ComponentList<BoxCollider>::All();
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    bool found = false;
    float best = maxDistance;
    for (BoxCollider* c : ComponentList<BoxCollider>::All()) {
        if (!c->isActiveAndEnabled()) continue;
        if (((1 << c->gameObject->layer) & layerMask) == 0) continue;
        if (c->isTrigger && !queriesHitTriggers) continue;
        // Slab test in the box's local space, then distances back in world units.
        Transform* t = c->transform();
        Vec3 s = t->lossyScale();
        Quat r = t->rotation();
        Quat ri = r.Inverse();
        Vec3 o = ri * (ray.origin - t->position());
        Vec3 d = ri * ray.direction;
        Vec3 half = Vec3::Scale(c->size, {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}) * 0.5f;
        Vec3 cen = Vec3::Scale(c->center, s);
        // The ray is inside the box from its latest entry over the three axes (tmin) to its
        // earliest exit (tmax).
        float tmin = -kInfinity, tmax = kInfinity;
        int axis = -1;
        float sign = 1;
        bool miss = false;
        const float oa[3] = {o.x - cen.x, o.y - cen.y, o.z - cen.z};
        const float da[3] = {d.x, d.y, d.z};
        const float ha[3] = {half.x, half.y, half.z};
        for (int i = 0; i < 3 && !miss; ++i) {
            // A ray parallel to these two faces never crosses them, and dividing by da would blow
            // up: it misses unless it starts between them.
            if (std::fabs(da[i]) < 1e-9f) {
                if (oa[i] < -ha[i] || oa[i] > ha[i]) miss = true;
                continue;
            }
            float t1 = (-ha[i] - oa[i]) / da[i];
            float t2 = (ha[i] - oa[i]) / da[i];
            // With oa = -5, da = 1 and ha = 1, t1 = 4 and t2 = 6: the ray enters by the negative
            // face, whose normal is -1. A swap means it comes from the other side.
            float sg = -1;
            if (t1 > t2) {
                std::swap(t1, t2);
                sg = 1;
            }
            if (t1 > tmin) {
                tmin = t1;
                axis = i;
                sign = sg;
            }
            tmax = std::min(tmax, t2);
            if (tmin > tmax) miss = true;
        }
        if (miss || tmax < 0) continue;
        float dist = tmin >= 0 ? tmin : 0;  // origin inside the box: hit at the origin
        // On equal distances the collider created first wins.
        if (dist > best || (found && dist == best)) continue;
        found = true;
        best = dist;
        hit.distance = dist;
        hit.point = ray.GetPoint(dist);
        Vec3 n;
        if (axis == 0) n = {sign, 0, 0};
        if (axis == 1) n = {0, sign, 0};
        if (axis == 2) n = {0, 0, sign};
        hit.normal = r * n;
        hit.collider = c;
    }
    return found;
}
