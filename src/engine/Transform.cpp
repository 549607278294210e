#include "engine/Transform.h"

#include <algorithm>

#include "engine/GameObject.h"

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_ || newParent == this) return;
    Vec3 wp;
    Quat wr;
    if (worldPositionStays) {
        wp = position();
        wr = rotation();
    }
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    bool wasActive = gameObject->activeInHierarchy();
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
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
            if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
        }
    }
    return nullptr;
}

bool Transform::IsChildOf(const Transform* other) const {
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

Vec3 Transform::position() const {
    if (!parent_) return localPosition;
    return parent_->TransformPoint(localPosition);
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    Quat r = localRotation;
    for (Transform* p = parent_; p; p = p->parent_) r = p->localRotation * r;
    return r;
}

void Transform::SetRotation(Quat world) {
    localRotation = parent_ ? parent_->rotation().Inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale;
    for (Transform* p = parent_; p; p = p->parent_) s = Vec3::Scale(s, p->localScale);
    return s;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 worldUp) {
    Vec3 d = worldTarget - position();
    if (d.SqrLength() > 1e-12f) SetRotation(Quat::LookRotation(d, worldUp));
}

Vec3 Transform::TransformPoint(Vec3 p) const {
    for (const Transform* t = this; t; t = t->parent_)
        p = t->localPosition + t->localRotation * Vec3::Scale(p, t->localScale);
    return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 p = parent_ ? parent_->InverseTransformPoint(world) : world;
    p = localRotation.Inverse() * (p - localPosition);
    auto safe = [](float v) { return std::abs(v) > 1e-12f ? 1.0f / v : 0.0f; };
    return {p.x * safe(localScale.x), p.y * safe(localScale.y), p.z * safe(localScale.z)};
}

Mat4 Transform::LocalToWorldMatrix() const {
    Mat4 m = Mat4::TRS(localPosition, localRotation, localScale);
    return parent_ ? parent_->LocalToWorldMatrix() * m : m;
}
