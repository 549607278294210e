/*
 * Stores keys sorted by time and reads a value between them, either along a straight line or along
 * a cubic that also honours the keys' slopes. Evaluate relies on the order that AddKey keeps.
 */
#include "engine/AnimationCurve.h"

#include <algorithm>

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys, Interpolation mode)
    : interpolation(mode) {
    for (const Keyframe& k : keys) AddKey(k);
}

void AnimationCurve::AddKey(Keyframe key) {
    // A key with a time already present goes after the existing one, so two such keys make a step
    // inside the curve.
    auto at = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(at, key);
}

void AnimationCurve::SmoothTangents() {
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
        // The end keys have one neighbour and use themselves as the other; a lone key gets dt 0
        // and so slope 0.
        const Keyframe& a = keys_[i == 0 ? 0 : i - 1];
        const Keyframe& b = keys_[i + 1 < n ? i + 1 : n - 1];
        float dt = b.time - a.time;
        float slope = dt > 0 ? (b.value - a.value) / dt : 0;
        keys_[i].inTangent = keys_[i].outTangent = slope;
    }
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The two checks above leave a time strictly inside the curve, so hi has a key before it.
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *hi;
    const Keyframe& a = *(hi - 1);
    float span = b.time - a.time;
    if (span <= 0) return b.value;
    float s = (time - a.time) / span;
    if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * s;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1;
    float h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2;
    float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor span. With flat
    // keys (0, 0) and (2, 10), time 0.5 gives s 0.25 and the value 1.5625, where a straight line
    // gives 2.5.
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}, Interpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}, Interpolation::Smooth);
}
