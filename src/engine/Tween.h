// Tweens of transforms and plain values. Hand-written because the Debian tweening libraries
// don't know our transforms and time; tween records are pooled so steady-state frames allocate
// nothing.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/Math.h"

class Transform;

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack, InBack, OutBounce };
float EaseValue(Ease e, float t);

class TweenHandle {
public:
    TweenHandle() = default;
    TweenHandle(uint32_t slot, uint32_t gen) : slot_(slot), gen_(gen) {}
    TweenHandle& OnComplete(std::function<void()> fn);
    TweenHandle& OnUpdate(std::function<void()> fn);
    bool IsActive() const;
    // Stops the tween; with complete = true it jumps to the end and runs the completion first.
    void Kill(bool complete = false);

private:
    uint32_t slot_ = UINT32_MAX, gen_ = 0;
};

class Tween {
public:
    static constexpr Ease kDefaultEase = Ease::OutQuad;
    static TweenHandle Move(Transform* t, Vec3 to, float duration);
    static TweenHandle LocalMove(Transform* t, Vec3 to, float duration);
    static TweenHandle Scale(Transform* t, Vec3 to, float duration);
    static TweenHandle Scale(Transform* t, float to, float duration) {
        return Scale(t, Vec3{to, to, to}, duration);
    }
    // A float from `from` to `to`; `setter` gets each eased value. With a target the tween dies
    // with that transform's object.
    static TweenHandle Value(float from, float to, float duration, std::function<void(float)> setter,
                             Transform* target = nullptr);
    static void KillTarget(Transform* t, bool complete = false);
    static int ActiveCount();

    // Engine internals.
    static void UpdateAll(float scaledDelta);
    static void ResetAll();
};
