// A value over time drawn by keys, for pop-ins, fades and other shaped motions that scene data
// tunes. Hand-written: it is a few lines of Hermite interpolation in the engine's own style.
#pragma once
#include <initializer_list>
#include <vector>

struct Keyframe {
    float time = 0;
    float value = 0;
    // Slopes (value per unit of time) on each side of the key; used by smooth curves.
    float inTangent = 0;
    float outTangent = 0;
};

class AnimationCurve {
public:
    // Linear: straight lines between keys. Smooth: cubic Hermite through the keys with their
    // tangents (flat tangents give ease-in/ease-out between keys).
    enum class Interpolation { Linear, Smooth };

    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys, Interpolation mode = Interpolation::Smooth);

    // Keys are kept in time order.
    void AddKey(Keyframe key);
    void AddKey(float time, float value) { AddKey(Keyframe{time, value, 0, 0}); }
    const std::vector<Keyframe>& keys() const { return keys_; }
    int length() const { return static_cast<int>(keys_.size()); }
    // Sets every key's tangents to the slope through its neighbours (Catmull-Rom like), so a
    // smooth curve passes its keys without flat spots.
    void SmoothTangents();

    // Before the first key the first value, after the last key the last value; 0 with no key.
    float Evaluate(float time) const;

    Interpolation interpolation = Interpolation::Smooth;

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

private:
    std::vector<Keyframe> keys_;
};
