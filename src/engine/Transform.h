#pragma once
#include <string>
#include <vector>

#include "engine/Math.h"

class GameObject;

// Position, rotation and scale relative to the parent. World values are computed by walking
// up the parents on demand: hierarchies in this game are a few levels deep, and a cache would
// have to be invalidated by every tween and unit move.
class Transform {
public:
    explicit Transform(GameObject* owner) : gameObject(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject* const gameObject;
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    void SetLocalRotation(Quat r) { localRotation_ = r; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world position and rotation (not the scale) when reparenting.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    const std::vector<Transform*>& children() const { return children_; }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    // Direct child by name, or a path of names separated by '/'.
    Transform* Find(const std::string& path) const;
    bool IsChildOf(const Transform* other) const;
    void SetAsLastSibling();

    Vec3 position() const;
    void SetPosition(Vec3 world);
    Quat rotation() const;
    void SetRotation(Quat world);
    Vec3 lossyScale() const;
    Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vec3 deg) { SetLocalRotation(Quat::Euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::Forward(); }
    Vec3 right() const { return rotation() * Vec3::Right(); }
    Vec3 up() const { return rotation() * Vec3::Up(); }
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::Up());
    void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }

    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    Mat4 LocalToWorldMatrix() const;

private:
    friend class GameObject;
    friend class Engine;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::One();
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};
