/*
 * Sets the label's world position afresh each frame, so the parent's rotation doesn't turn the
 * offset; without a main camera, the world's right is used.
 */
#include "content/BillboardOffset.h"

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"

void BillboardOffset::LateUpdate() {
    if (Application::isBatchMode) return;  // only the picture needs it
    Transform* parent = transform()->parent();
    if (!parent) return;
    Vec3 right = Vec3::Right();
    if (Camera* cam = Camera::main()) right = cam->transform()->right();
    transform()->SetPosition(parent->position() + right * offset.x + Vec3::Up() * offset.y);
}
