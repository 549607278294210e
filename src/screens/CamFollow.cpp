#include "screens/CamFollow.h"

#include "engine/Screen.h"
#include "engine/Tween.h"

void CamFollow::Awake() {
    UpdateCamPosByScreenRatio();
    originPos = transform()->position();
}

// Taller than 16:9: back away along the line to the board so the board still fits the width.
void CamFollow::UpdateCamPosByScreenRatio() {
    const float r = static_cast<float>(Screen::height) / static_cast<float>(Screen::width);
    if (r <= ratioDefault || !ground) return;
    const Vec3 c = transform()->position();
    const Vec3 g = ground->position();
    const Vec3 offset = c - g;
    transform()->SetPosition(g + offset.Normalized() * offset.Length() * (r / ratioDefault));
}

void CamFollow::ResetPos() {
    transform()->SetPosition(originPos);
}

void CamFollow::StartGame() {
    Tween::Move(transform(), transform()->position() + transform()->up() * 2.0f, 1.0f);
}
