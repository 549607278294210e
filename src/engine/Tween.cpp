/*
 * Runs timed changes of a transform's position or scale, or of a plain float, advancing them
 * whenever UpdateAll is called. Records live in one pool that is indexed by slot, with a list of
 * free slots beside it. A handle holds a slot and a generation, so it stops matching once its
 * record is released or reused. Starting a tween captures both end values, UpdateAll writes the
 * eased value between them, and finishing or killing returns the slot.
 */
#include "engine/Tween.h"

#include <vector>

#include "engine/FreeSlots.h"
#include "engine/Transform.h"

namespace {
enum class Kind { Move, LocalMove, Scale, Value };

// Which fields count depends on kind: from and to for the three transform kinds, vFrom, vTo and
// setter for Value. The unused ones may still hold numbers from the slot's previous tween.
struct TweenRec {
    uint32_t gen = 0;
    bool active = false;
    Kind kind = Kind::Move;
    Transform* target = nullptr;
    Vec3 from, to;
    float vFrom = 0, vTo = 0;
    float duration = 0, elapsed = 0;
    std::function<void(float)> setter;
    std::function<void()> onComplete, onUpdate;
};

std::vector<TweenRec>& Recs() {
    static std::vector<TweenRec> recs;
    return recs;
}
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

// The size check also turns away a default handle, whose slot is UINT32_MAX. The pointer must not
// be kept across the start of another tween, since the pool may grow and move its records.
TweenRec* Get(uint32_t slot, uint32_t gen) {
    auto& r = Recs();
    if (slot >= r.size() || !r[slot].active || r[slot].gen != gen) return nullptr;
    return &r[slot];
}

// A fresh record in a free slot; `handle` names it for the caller.
TweenRec& Alloc(Kind k, Transform* t, float duration, TweenHandle& handle) {
    auto& recs = Recs();
    const uint32_t slot = TakeSlot(recs, FreeSlots());
    TweenRec& r = recs[slot];
    // The generation survives Release and rises on reuse: if slot 3 was released at generation 4,
    // its next tween gets 5 and the old handle {3, 4} finds nothing.
    uint32_t gen = r.gen + 1;
    r.setter = nullptr;
    r.onComplete = nullptr;
    r.onUpdate = nullptr;
    r.gen = gen;
    r.active = true;
    r.kind = k;
    r.target = t;
    r.duration = duration;
    r.elapsed = 0;
    handle = {slot, gen};
    return r;
}

TweenHandle VecTween(Kind k, Transform* t, Vec3 from, Vec3 to, float duration) {
    TweenHandle h;
    TweenRec& r = Alloc(k, t, duration, h);
    r.from = from;
    r.to = to;
    return h;
}

// Call this once per active record. A slot pushed twice would be handed to two tweens, and would
// upset the size comparison that tells whether the pool is idle.
void Release(uint32_t slot) {
    TweenRec& r = Recs()[slot];
    r.active = false;
    r.setter = nullptr;
    r.onComplete = nullptr;
    r.onUpdate = nullptr;
    r.target = nullptr;
    FreeSlots().push_back(slot);
}

void Apply(TweenRec& r, float t) {
    float e = EaseValue(Tween::kDefaultEase, t);
    switch (r.kind) {
        case Kind::Move:
            r.target->SetPosition(Vec3::Lerp(r.from, r.to, e));
            break;
        case Kind::LocalMove:
            r.target->SetLocalPosition(Vec3::Lerp(r.from, r.to, e));
            break;
        case Kind::Scale:
            r.target->SetLocalScale(Vec3::Lerp(r.from, r.to, e));
            break;
        case Kind::Value:
            if (r.setter) r.setter(r.vFrom + (r.vTo - r.vFrom) * e);
            break;
    }
}
}  // namespace

float EaseValue(Ease e, float t) {
    t = Clamp01(t);
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case Ease::OutCubic: {
            float u = t - 1;
            return u * u * u + 1;
        }
        // Overshoots before settling: t = 0.5 gives about 1.088, so the target passes its end
        // value and comes back.
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            float u = t - 1;
            return 1 + c3 * u * u * u + c1 * u * u;
        }
        case Ease::InBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            return c3 * t * t * t - c1 * t * t;
        }
        // Four parabolas that meet at 1, because d1 squared equals n1. At t = 2 / d1, for example,
        // the second gives 0.25 + 0.75.
        case Ease::OutBounce: {
            const float n1 = 7.5625f, d1 = 2.75f;
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

// Replaces any earlier callback; on a handle whose tween has ended, fn is dropped and never runs.
TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (TweenRec* r = Get(slot_, gen_)) r->onComplete = std::move(fn);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> fn) {
    if (TweenRec* r = Get(slot_, gen_)) r->onUpdate = std::move(fn);
    return *this;
}
bool TweenHandle::IsActive() const {
    return Get(slot_, gen_) != nullptr;
}

void TweenHandle::Kill(bool complete) {
    TweenRec* r = Get(slot_, gen_);
    if (!r) return;
    if (complete) {
        if (r->kind == Kind::Value || r->target) Apply(*r, 1);
        // Taken out before Release clears it, and run afterwards, so the callback sees this tween
        // as ended and may start another in the same slot.
        auto done = std::move(r->onComplete);
        Release(slot_);
        if (done) done();
        return;
    }
    Release(slot_);
}

// The start is read now, in world space. An earlier tween on the same transform keeps running, and
// the one in the higher slot writes last.
TweenHandle Tween::Move(Transform* t, Vec3 to, float duration) {
    return VecTween(Kind::Move, t, t->position(), to, duration);
}

TweenHandle Tween::LocalMove(Transform* t, Vec3 to, float duration) {
    return VecTween(Kind::LocalMove, t, t->localPosition(), to, duration);
}

TweenHandle Tween::Scale(Transform* t, Vec3 to, float duration) {
    return VecTween(Kind::Scale, t, t->localScale(), to, duration);
}

TweenHandle Tween::Value(float from, float to, float duration, std::function<void(float)> setter,
                         Transform* target) {
    TweenHandle h;
    TweenRec& r = Alloc(Kind::Value, target, duration, h);
    r.vFrom = from;
    r.vTo = to;
    r.setter = std::move(setter);
    return h;
}

// Value tweens tied to t are ended too. The loop goes by index and rereads the size because a
// completion callback may add records.
void Tween::KillTarget(Transform* t, bool complete) {
    auto& recs = Recs();
    if (recs.size() == FreeSlots().size()) return;  // no tween runs
    for (uint32_t i = 0; i < recs.size(); ++i)
        if (recs[i].active && recs[i].target == t) TweenHandle(i, recs[i].gen).Kill(complete);
}

int Tween::ActiveCount() {
    int n = 0;
    for (auto& r : Recs()) n += r.active ? 1 : 0;
    return n;
}

void Tween::UpdateAll(float scaledDelta) {
    auto& recs = Recs();
    if (recs.size() == FreeSlots().size()) return;  // most frames of a battle: no tween runs
    // Completion callbacks may start tweens; those wait for the next frame.
    size_t n = recs.size();
    for (uint32_t i = 0; i < n; ++i) {
        TweenRec& r = recs[i];
        if (!r.active) continue;
        r.elapsed += scaledDelta;
        // A zero or negative duration finishes on the first update, even when scaledDelta is 0.
        float t = r.duration > 0 ? r.elapsed / r.duration : 1;
        // Summed float frame times fall a hair short of the duration: don't add a frame for it.
        bool finished = t >= 1 - 1e-5f;
        Apply(r, finished ? 1 : t);
        uint32_t gen = r.gen;
        if (recs[i].onUpdate) recs[i].onUpdate();
        // onUpdate may have killed this tween, or killed it and started another in its slot; the
        // generation tells the second case apart.
        if (!finished || !recs[i].active || recs[i].gen != gen) continue;
        auto done = std::move(recs[i].onComplete);
        Release(i);
        if (done) done();
    }
}

// Drops running tweens without calling their completions. Both lists must be emptied together, as
// free slots index into the records.
void Tween::ResetAll() {
    Recs().clear();
    FreeSlots().clear();
}
