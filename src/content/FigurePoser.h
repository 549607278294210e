#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class Animator;
class Transform;

// Poses a figure's parts from its animator's state and clip time, after the game logic has
// run (LateUpdate), so that what is seen always matches the state the battle asked for.
// Every frame starts again from the rest pose captured when the figure was built: a pose is a
// pure function of (state, time), which keeps pooled figures from drifting between lives.
class FigurePoser : public Component {
public:
    Animator* anim = nullptr;

    // Remembers the current local pose of `part` as its rest pose; returns its index.
    int AddRest(Transform* part);
    void LateUpdate() override;

    // Smooth 0..1 ramps used by the clip shapes.
    static float Ramp(float t, float from, float to);  // linear, clamped
    static float Smooth(float t, float from, float to);
    static float Wave(float t, float period);  // sin of the phase

protected:
    // Offsets from the rest pose: position added, rotation applied after the rest rotation.
    void Move(int part, Vec3 offset);
    void Turn(int part, Vec3 eulerDeg);
    virtual void Pose(const std::string& state, float t, float length) = 0;

private:
    struct Rest {
        Transform* t;
        Vec3 pos;
        Quat rot;
    };
    std::vector<Rest> rest_;
};
