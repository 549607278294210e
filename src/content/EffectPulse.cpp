/*
 * Scales, spins and fades one object over a fixed time. OnEnable puts size and alpha back to their
 * start before it launches CPulse, so a reused object doesn't flash its last look while the delay
 * runs.
 */
#include "content/EffectPulse.h"

#include "engine/GameObject.h"
#include "engine/Material.h"
#include "engine/Time.h"
#include "engine/Tween.h"

void EffectPulse::OnEnable() {
    transform()->SetLocalScale(fromScale);
    if (material) material->color.a = delay > 0 ? 0 : startAlpha;
    StartCoroutine(CPulse());
}

Routine EffectPulse::CPulse() {
    if (delay > 0) co_await Seconds{delay};
    float age = 0;
    Transform* t = transform();
    while (age < duration) {
        age += Time::deltaTime;
        // Clamped so that a long last frame still lands exactly on toScale and zero alpha.
        float u = Clamp01(age / duration);
        float e = EaseValue(Ease::OutCubic, u);
        t->SetLocalScale(Vec3::Lerp(fromScale, toScale, e));
        if (spin != 0) t->SetLocalRotation(t->localRotation() * Quat::Euler(0, spin * Time::deltaTime, 0));
        // The square drops the alpha early: halfway through, a quarter of startAlpha is left.
        if (material) material->color.a = startAlpha * (1 - u) * (1 - u);
        co_await NextFrame{};
    }
    if (material) material->color.a = 0;
}
