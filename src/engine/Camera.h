#pragma once
#include "engine/Component.h"
#include "engine/Math.h"

// A perspective camera looking along its transform's forward (+z), sized by the screen.
class Camera : public Component {
public:
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Color backgroundColor = Color::Hex(0x6fb7e8);

    static Camera* main();
    void OnEnable() override;
    void OnDisable() override;

    float aspect() const;
    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;
    // Screen pixels, origin bottom-left; z is ignored.
    Ray ScreenPointToRay(Vec3 screen) const;
    // Pixels with origin bottom-left; z = distance in front of the camera (negative behind).
    Vec3 WorldToScreenPoint(Vec3 world) const;

private:
    static inline Camera* main_ = nullptr;
};
