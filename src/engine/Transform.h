#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/Math.h"

class GameObject;

// Position, rotation and scale relative to the parent. World values are worked out through the
// parents on first use and kept until this transform or one of its parents changes or moves to
// another parent; a kept value is the same float for float as a fresh one, so caching never
// changes a battle.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* const gameObject;
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    // Writing the value already held (bit for bit) keeps the cached world values.
    void SetLocalPosition(Vec3 p) {
        if (SameBits(p, localPosition_)) return;
        localPosition_ = p;
        Changed();
    }
    void SetLocalRotation(Quat r) {
        if (SameBits(r, localRotation_)) return;
        localRotation_ = r;
        Changed();
    }
    void SetLocalScale(Vec3 s) {
        if (SameBits(s, localScale_)) return;
        localScale_ = s;
        Changed();
    }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position and rotation (not the scale) when reparenting.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    void SetAsLastSibling();

    Vec3 position() const { return (cached_ & kPosition) ? worldPosition_ : WorldPosition(); }
    void SetPosition(Vec3 world);
    Quat rotation() const { return (cached_ & kRotation) ? worldRotation_ : WorldRotation(); }
    void SetRotation(Quat world);
    Vec3 lossyScale() const { return (cached_ & kScale) ? worldScale_ : WorldScale(); }
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // The reference holds until this transform or a parent changes.
    const Mat4& LocalToWorldMatrix() const { return (cached_ & kMatrix) ? worldMatrix_ : WorldMatrix(); }

private:
    friend class GameObject;
    friend class Engine;
    template <class T>
    static bool SameBits(const T& a, const T& b) {
        return std::memcmp(&a, &b, sizeof(T)) == 0;
    }
    // Drops the world values of this transform and everything under it.
    void Changed();
    // Clears the stale marks from the root down to this transform, before it caches a value.
    void Unstale() const;
    // Work out a world value and keep it.
    const Vec3& WorldPosition() const;
    const Quat& WorldRotation() const;
    const Vec3& WorldScale() const;
    const Mat4& WorldMatrix() const;

    enum : uint8_t { kPosition = 1, kRotation = 2, kScale = 4, kMatrix = 8 };

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    // A stale transform has only stale children, so marking a subtree stops at the first stale
    // one; a transform keeps a value (bit in cached_) only while it is not stale.
    mutable bool stale_ = true;
    mutable uint8_t cached_ = 0;
    mutable Vec3 worldPosition_;
    mutable Quat worldRotation_;
    mutable Vec3 worldScale_;
    mutable Mat4 worldMatrix_;
};
