// One engine frame of a small scene: 40 objects, each spinning a routine and bouncing a tween.
#include <benchmark/benchmark.h>

#include "AllocCounter.h"
#include "engine/Engine.h"
#include "engine/Tween.h"

namespace {
struct Bouncer : Component {
    float phase = 0;
    void Update() override { phase += Time::deltaTime; }
    void FixedUpdate() override {
        Vec3 p = transform()->localPosition();
        p.y = 0.1f * phase;
        transform()->SetLocalPosition(p);
    }
    Routine CPulse() {
        for (;;) {
            transform()->SetLocalScale(Vec3::One() * (1.0f + 0.01f * phase));
            co_await NextFrame{};
            co_await Seconds{0.05f};
        }
    }
    void StartTween() {
        Tween::LocalMove(transform(), {phase, 1, 0}, 0.3f).OnComplete([this] { StartTween(); });
    }
};

void BM_EngineFrame40(benchmark::State& state) {
    Engine::Reset();
    for (int i = 0; i < 40; ++i) {
        auto* go = GameObject::Create("obj");
        auto* b = go->AddComponent<Bouncer>();
        b->StartCoroutine(b->CPulse());
        b->StartTween();
    }
    for (int i = 0; i < 200; ++i) Engine::Tick(1.0f / 60.0f);  // warm the pools and queues
    uint64_t before = alloc_counter::Count();
    int64_t frames = 0;
    for (auto _ : state) {
        Engine::Tick(1.0f / 60.0f);
        ++frames;
    }
    uint64_t allocs = alloc_counter::Count() - before;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
    Engine::Reset();
}
BENCHMARK(BM_EngineFrame40);
}  // namespace
