// One engine frame of a small scene: 40 objects, each spinning a routine and bouncing a tween;
// and the world values of a board of figures as a frame reads them.
#include <benchmark/benchmark.h>

#include <vector>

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

// 30 figures of 13 parts (root > model > body > 5 limbs, body > head > jaw and 3 more). Each
// frame half the figures step and turn and one limb of each swings; then every part's world
// matrix is read, and every figure's position and facing, as the renderer and the battle do.
void BM_WorldValuesOfABoard(benchmark::State& state) {
    Engine::Reset();
    struct Figure {
        Transform* root;
        Transform* model;
        Transform* limb;
        std::vector<Transform*> parts;
    };
    std::vector<Figure> figures;
    for (int i = 0; i < 30; ++i) {
        Figure f;
        f.root = &GameObject::Create("unit")->transform;
        f.root->SetLocalPosition({static_cast<float>(i % 5) * 2.0f, 0, static_cast<float>(i / 5) * 2.0f});
        f.model = &GameObject::Create("model", f.root)->transform;
        Transform* body = &GameObject::Create("body", f.model)->transform;
        body->SetLocalPosition({0, 0.6f, 0});
        f.parts = {f.model, body};
        for (int k = 0; k < 5; ++k) {
            f.parts.push_back(&GameObject::Create("limb", body)->transform);
            f.parts.back()->SetLocalPosition({0.2f * static_cast<float>(k) - 0.4f, -0.3f, 0});
        }
        f.limb = f.parts.back();
        Transform* head = &GameObject::Create("head", body)->transform;
        head->SetLocalPosition({0, 0.5f, 0.1f});
        f.parts.push_back(head);
        for (int k = 0; k < 4; ++k) {
            f.parts.push_back(&GameObject::Create("jaw", head)->transform);
            f.parts.back()->SetLocalPosition({0, -0.1f * static_cast<float>(k), 0.2f});
        }
        figures.push_back(std::move(f));
    }
    float t = 0;
    float sink = 0;
    int64_t reads = 0;
    for (auto _ : state) {
        t += 0.02f;
        for (size_t i = 0; i < figures.size(); i += 2) {
            Figure& f = figures[i];
            f.root->SetLocalPosition(f.root->localPosition() + Vec3{0, 0, 0.01f});
            f.model->SetLocalRotation(Quat::Euler(0, 30.0f * t, 0));
        }
        for (Figure& f : figures) {
            f.limb->SetLocalRotation(Quat::Euler(20.0f * t, 0, 0));
            for (Transform* p : f.parts) sink += p->LocalToWorldMatrix().m[12];
            sink += f.root->position().x + f.model->forward().z;
            reads += static_cast<int64_t>(f.parts.size()) + 2;
        }
    }
    benchmark::DoNotOptimize(sink);
    state.SetItemsProcessed(reads);
    Engine::Reset();
}
BENCHMARK(BM_WorldValuesOfABoard);
}  // namespace
