#include "content/FloatingCoinLabel.h"

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"

void FloatingCoinLabel::OnEnable() {
    if (label) label->color.a = 1;
    StartCoroutine(CFloat());
}

Routine FloatingCoinLabel::CFloat() {
    // The battle places, parents and scales the label after handing it out: start moving
    // from where it has been put.
    co_await NextFrame{};
    if (Application::isBatchMode) {
        // Tools that never draw only need the label back in its pool at the same moment.
        co_await Seconds{riseTime + fadeTime};
        ObjectPool::Despawn(gameObject);
        co_return;
    }
    Transform* t = transform();
    const Vec3 from = t->position();
    float age = 0;
    const float total = riseTime + fadeTime;
    while (age < total) {
        age += Time::deltaTime;
        float up = EaseValue(Ease::OutCubic, Clamp01(age / riseTime));
        t->SetPosition(from + Vec3{0, rise * up, 0});
        float pop = age < 0.12f ? 0.7f + 0.5f * (age / 0.12f) : 1.2f - 0.2f * Clamp01((age - 0.12f) / 0.1f);
        t->localScale = {pop, pop, pop};
        if (label) label->color.a = 1 - Clamp01((age - riseTime) / fadeTime);
        co_await NextFrame{};
    }
    ObjectPool::Despawn(gameObject);
}
