#include "content/FloatingCoinLabel.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include "battle/DropMoney.h"
#include "engine/GameObject.h"
#include "engine/ObjectPool.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "progress/Util.h"

namespace {
// The labels still taking hits, oldest first.
std::vector<FloatingCoinLabel*>& Open() {
    static std::vector<FloatingCoinLabel*> open;
    return open;
}
}  // namespace

void FloatingCoinLabel::OnEnable() {
    if (label) label->color.a = 1;
    if (total) total->gameObject->SetActive(false);
    StartCoroutine(CFloat());
}

void FloatingCoinLabel::OnDisable() {
    Close();
}

void FloatingCoinLabel::Close() {
    if (!open_) return;
    open_ = false;
    auto& open = Open();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

FloatingCoinLabel* FloatingCoinLabel::OpenNear(Vec3 hit) {
    for (FloatingCoinLabel* l : Open())
        if (Vec3::Distance(l->hit_, hit) <= kMergeDistance) return l;
    return nullptr;
}

void FloatingCoinLabel::Absorb(float coins) {
    sum_ += coins;
    popAge_ = 0;
    if (!total) return;
    total->text = "$" + Util::ConvertNumber(sum_);
    total->gameObject->SetActive(true);
    if (label) label->color.a = 0;
}

Routine FloatingCoinLabel::CFloat() {
    // The battle places, parents and scales the label after handing it out: start moving
    // from where it has been put.
    co_await NextFrame{};
    Transform* t = transform();
    const DropMoney* drop = GetComponent<DropMoney>();
    const float coins = drop ? drop->amount : 0;
    if (FloatingCoinLabel* into = OpenNear(t->position()); into && into->total) {
        into->Absorb(coins);
        if (label) label->color.a = 0;
        co_await Seconds{riseTime + fadeTime};
        ObjectPool::Despawn(gameObject);
        co_return;
    }
    hit_ = t->position();
    sum_ = coins;
    popAge_ = 0;
    open_ = true;
    Open().push_back(this);
    // Bursts on neighbouring enemies still come close together: each label that starts a
    // burst takes the next place of a small fan around its hit.
    static constexpr Vec3 kFan[] = {{0, 0, 0},         {-0.42f, 0.22f, 0}, {0.42f, 0.36f, 0},
                                    {-0.2f, 0.58f, 0}, {0.24f, 0.1f, 0},   {0.02f, 0.46f, 0}};
    static size_t next = 0;
    const Vec3 from = t->position() + kFan[next++ % std::size(kFan)];
    float age = 0;
    const float life = riseTime + fadeTime;
    while (age < life) {
        age += Time::deltaTime;
        popAge_ += Time::deltaTime;
        if (age >= kMergeWindow) Close();
        float up = EaseValue(Ease::OutCubic, Clamp01(age / riseTime));
        t->SetPosition(from + Vec3{0, rise * up, 0});
        // A hit joining the burst pops the label again, from its size at rest.
        const bool joined = total && total->gameObject->activeSelf();
        const float popFrom = joined ? 1.0f : 0.7f;
        float pop = popAge_ < 0.12f ? popFrom + (1.2f - popFrom) * (popAge_ / 0.12f)
                                    : 1.2f - 0.2f * Clamp01((popAge_ - 0.12f) / 0.1f);
        t->SetLocalScale({pop, pop, pop});
        const float alpha = 1 - Clamp01((age - riseTime) / fadeTime);
        Text* shown = joined ? total : label;
        if (shown) shown->color.a = alpha;
        co_await NextFrame{};
    }
    Close();
    ObjectPool::Despawn(gameObject);
}
