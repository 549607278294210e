/*
 * Turns the transform, the vertical field of view and the screen size into matrices, and maps
 * between pixels and the world. Both mappings use the same half-angle tangent and aspect, so a
 * change to one needs the same change in the other.
 */
#include "engine/Camera.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Screen.h"

Camera* Camera::main() {
    return main_;
}

void Camera::OnEnable() {
    // A camera enabled while another is main does not take over later by itself; it needs a new
    // OnEnable.
    if (!main_) main_ = this;
}

void Camera::OnDisable() {
    if (main_ == this) main_ = nullptr;
}

float Camera::aspect() const {
    return Screen::height > 0 ? static_cast<float>(Screen::width) / static_cast<float>(Screen::height) : 1.0f;
}

Mat4 Camera::ViewMatrix() const {
    return Mat4::LookAtView(transform()->position(), transform()->rotation());
}

Mat4 Camera::ProjectionMatrix() const {
    return Mat4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(Vec3 screen) const {
    float w = static_cast<float>(Screen::width), h = static_cast<float>(Screen::height);
    float nx = (screen.x / w) * 2 - 1;
    float ny = (screen.y / h) * 2 - 1;
    float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    // At 60 degrees tanHalf is about 0.577, so the top edge of the screen gives y = 0.577 at depth
    // 1.
    Vec3 local{nx * tanHalf * aspect(), ny * tanHalf, 1};
    Ray r;
    r.origin = transform()->position();
    r.direction = (transform()->rotation() * local).Normalized();
    return r;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec3 local = transform()->rotation().Inverse() * (world - transform()->position());
    float tanHalf = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    if (std::fabs(local.z) < 1e-6f) return {0, 0, local.z};
    float nx = local.x / (local.z * tanHalf * aspect());
    float ny = local.y / (local.z * tanHalf);
    return {(nx + 1) * 0.5f * static_cast<float>(Screen::width),
            (ny + 1) * 0.5f * static_cast<float>(Screen::height), local.z};
}
