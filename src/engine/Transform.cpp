/*
 * Keeps a tree of transforms whose world values are derived from local ones on demand. Local
 * setters store the value and call Changed, which drops cached results down the subtree; the World
 * functions work through the parents, store the result and set its bit in cached_. World setters
 * convert into the parent's space and go through the local setters, so they share that
 * invalidation.
 */
#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    Vec3 wp;
    Quat wr;
    // Read before the parent changes, because afterwards the same local values can give another
    // world pose.
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    // Taken under the old parent, so the last call can compare it with the state after the move.
    bool wasActive = gameObject->activeInHierarchy();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    Changed();
    gameObject->RefreshActiveInHierarchy();
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    }
    gameObject->OnHierarchyActiveMaybeChanged(wasActive);
}

Transform* Transform::Find(const std::string& path) const {
    size_t slash = path.find('/');
    std::string head = path.substr(0, slash);
    for (Transform* c : children_) {
        if (c->gameObject->name == head) {
            if (slash == std::string::npos) return c;
            // For "a/b" this looks for "b" under "a"; if it isn't there, the loop goes on to the
            // next child named "a".
            if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
    // Starts at this transform, so it counts as its own child.
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetAsLastSibling() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    sib.push_back(this);
}

void Transform::Changed() {
    if (stale_) return;
    stale_ = true;
    cached_ = 0;
    for (Transform* c : children_) c->Changed();
}

void Transform::Unstale() const {
    if (!stale_) return;
    // Parents first: a fresh transform under a stale parent would keep old values, since Changed
    // stops at the stale one.
    if (parent_) parent_->Unstale();
    stale_ = false;
}

const Vec3& Transform::WorldPosition() const {
    Unstale();
    worldPosition_ = parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
    cached_ |= kPosition;
    return worldPosition_;
}

void Transform::SetPosition(Vec3 world) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(world) : world);
}

const Quat& Transform::WorldRotation() const {
    Unstale();
    Quat r = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) r = p->localRotation_ * r;
    worldRotation_ = r;
    cached_ |= kRotation;
    return worldRotation_;
}

void Transform::SetRotation(Quat world) {
    SetLocalRotation(parent_ ? parent_->rotation().Inverse() * world : world);
}

const Vec3& Transform::WorldScale() const {
    Unstale();
    Vec3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale_);
    worldScale_ = s;
    cached_ |= kScale;
    return worldScale_;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 d = worldTarget - position();
    if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    // Scales, rotates, then moves, one level at a time. With scale 2, position x = 1 and no
    // rotation, x = 3 becomes 3 * 2 + 1 = 7.
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition_ + t->localRotation_ * Vec3::Scale(p, t->localScale_);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes the outermost parent first and this transform last: in the same example 7 goes back
    // to (7 - 1) / 2 = 3.
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation_.Inverse() * (p - localPosition_);
    // An axis with a scale near zero gives 0 instead of a division by zero.
    auto safe = [](float v) { return std::abs(v) > 1e-12f ? 1.0f / v : 0.0f; };
    return {p.x * safe(localScale_.x), p.y * safe(localScale_.y), p.z * safe(localScale_.z)};
}

const Mat4& Transform::WorldMatrix() const {
    Unstale();
    const Mat4 m = Mat4::TRS(localPosition_, localRotation_, localScale_);
    worldMatrix_ = parent_ ? parent_->LocalToWorldMatrix() * m : m;
    cached_ |= kMatrix;
    return worldMatrix_;
}
