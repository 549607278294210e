/*
 * Each frame outside batch mode, puts every registered part back to rest and then lets the
 * subclass's Pose add offsets for the animator's state and time. Parts are registered through
 * AddRest, whose returned index is what Move and Turn expect.
 */
#include "content/FigurePoser.h"

#include <cmath>

#include "engine/Animator.h"
#include "engine/Application.h"
#include "engine/Transform.h"

// The part must already stand in its rest pose, since that is captured here.
int FigurePoser::AddRest(Transform* part) {
    rest_.push_back({part, part->localPosition(), part->localRotation()});
    return static_cast<int>(rest_.size()) - 1;
}

void FigurePoser::LateUpdate() {
    // Nobody sees a pose in batch mode; the animator still runs the clips and their events.
    if (!anim || Application::isBatchMode) return;
    for (Rest& r : rest_) {
        r.t->SetLocalPosition(r.pos);
        r.t->SetLocalRotation(r.rot);
    }
    const std::string& state = anim->stateName();
    Pose(state, anim->time(), anim->GetClipLength(state));
}

void FigurePoser::Move(int part, Vec3 offset) {
    Rest& r = rest_[static_cast<size_t>(part)];
    r.t->SetLocalPosition(r.t->localPosition() + offset);
}

void FigurePoser::Turn(int part, Vec3 eulerDeg) {
    Rest& r = rest_[static_cast<size_t>(part)];
    // Multiplying on the right turns the part about its own axes, so the order of several turns in
    // one frame matters.
    r.t->SetLocalRotation(r.t->localRotation() * Quat::Euler(eulerDeg));
}

float FigurePoser::Ramp(float t, float from, float to) {
    // An empty or reversed range becomes a step at its end, which also avoids dividing by zero.
    if (to <= from) return t >= to ? 1.0f : 0.0f;
    return Clamp01((t - from) / (to - from));
}

float FigurePoser::Smooth(float t, float from, float to) {
    float x = Ramp(t, from, to);
    // Eases in and out with no jolt at either end: a quarter of the way gives about 0.16, halfway
    // 0.5.
    return x * x * (3 - 2 * x);
}

float FigurePoser::Wave(float t, float period) {
    return period > 0 ? std::sin(t / period * 2 * kPi) : 0.0f;
}
