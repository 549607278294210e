#include "content/FloatingCoinLabel.h"

#include <iterator>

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
    // Hits on one enemy come in bursts: each label starts from the next place of a small fan
    // around the hit, so a melee shows a spray of amounts rather than one unreadable heap.
    static constexpr Vec3 kFan[] = {{0, 0, 0},         {-0.42f, 0.22f, 0}, {0.42f, 0.36f, 0},
                                    {-0.2f, 0.58f, 0}, {0.24f, 0.1f, 0},   {0.02f, 0.46f, 0}};
    static size_t next = 0;
    const Vec3 from = t->position() + kFan[next++ % std::size(kFan)];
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
