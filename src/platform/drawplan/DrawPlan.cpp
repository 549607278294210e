/*
 * Turns the scene's mesh renderers into a list of instanced draws and the per-part slots they
 * read. Build first indexes the figures' bodies, then makes one Part per drawable renderer, groups
 * a figure's opaque parts, looks each group up as a Shape and merges equal shapes into batches;
 * see-through parts follow, sorted by depth. The batches and slots are rebuilt on each call, so
 * they hold only until the next Build. Shapes are kept across frames, and Collect drops those long
 * unused whose meshes have gone or changed.
 */
#include "platform/drawplan/DrawPlan.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/ComponentList.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"

namespace {
// A shape last used at frame 100 is idle long enough from frame 401, so the collection at frame
// 420 is the first that can drop it.
constexpr int64_t kFramesBeforeDrop = 300;
constexpr int64_t kCollectEvery = 60;

// GL-style orthographic projection (view space looks down -z).
Mat4 Ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 m;
    m.m[0] = 2 / (r - l);
    m.m[5] = 2 / (t - b);
    m.m[10] = -2 / (f - n);
    m.m[12] = -(r + l) / (r - l);
    m.m[13] = -(t + b) / (t - b);
    m.m[14] = -(f + n) / (f - n);
    return m;
}

Mat4 LightViewProjection(const Camera& camera) {
    // Shadows cover the ground around where the camera looks (its forward ray meets y = 0).
    Vec3 eye = camera.transform()->position();
    Vec3 fwd = camera.transform()->forward();
    Vec3 focus = eye + fwd * 12.0f;
    // The ray meets the ground after -eye.y / fwd.y units: from height 10 with fwd.y = -0.5 that
    // is 20. A ray that is nearly level or rises keeps the focus 12 units ahead, which also avoids
    // dividing by almost zero.
    if (fwd.y < -0.05f) focus = eye + fwd * (-eye.y / fwd.y);
    Vec3 dir = RenderSettings::lightDirection.Normalized();
    // An up vector almost parallel to the light would leave the rotation ill-defined, so a steep
    // light uses forward instead.
    Vec3 up = std::fabs(dir.y) > 0.95f ? Vec3::Forward() : Vec3::Up();
    Vec3 lightEye = focus - dir * 40.0f;
    Mat4 view = Mat4::LookAtView(lightEye, Quat::LookRotation(dir, up));
    const float r = DrawPlan::kShadowRadius;
    return Ortho(-r, r, -r, r, 1.0f, 90.0f) * view;
}

// Whether a part's bounding sphere reaches the shadow map's square: the trees and hills far
// from the board would only cost vertices there.
bool InShadowMap(const Mat4& m, float radius, const Mat4& lightViewProj) {
    const Vec3 centre{m.m[12], m.m[13], m.m[14]};
    // The longest axis is used, so an unevenly scaled part is judged too large rather than too
    // small.
    const float scale =
        std::max({Vec3{m.m[0], m.m[1], m.m[2]}.Length(), Vec3{m.m[4], m.m[5], m.m[6]}.Length(),
                  Vec3{m.m[8], m.m[9], m.m[10]}.Length()});
    const float reach = radius * scale / DrawPlan::kShadowRadius;  // in the map's -1..1 units
    const Vec3 p = lightViewProj.MultiplyPoint(centre);
    // A centre at x = 1.2 with a reach of 0.25 still counts, as its edge comes in to 0.95. Depth
    // is not tested.
    return std::fabs(p.x) <= 1 + reach && std::fabs(p.y) <= 1 + reach;
}

uint32_t Byte(float v) {
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Measured from the mesh's own origin, which is the point InShadowMap takes as the centre.
float Radius(const Mesh& mesh) {
    float sq = 0;
    for (const Vec3& p : mesh.positions) sq = std::max(sq, p.SqrLength());
    return std::sqrt(sq);
}

uint64_t Mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
}  // namespace

void DrawPlan::Build(const Camera& camera, int64_t frame) {
    opaque_.clear();
    transparent_.clear();
    groups_.clear();
    slots_.clear();
    batches_.clear();
    dropped_.clear();
    nextRank_ = 0;
    lightViewProj_ = LightViewProjection(camera);
    const Vec3 eye = camera.transform()->position();
    const Vec3 forward = camera.transform()->forward();

    // Every figure's body by its object, sorted, so that a part finds its body by a short search
    // per parent rather than a type test of every component of every parent; the first body
    // an object got comes first, as GetComponentInParent finds it.
    bodies_.clear();
    for (const SkinnedMeshRenderer* s : ComponentList<SkinnedMeshRenderer>::All())
        bodies_.push_back({s->gameObject, s, static_cast<uint32_t>(bodies_.size())});
    std::sort(bodies_.begin(), bodies_.end(), [](const Body& a, const Body& b) {
        return a.object != b.object ? std::less<>{}(a.object, b.object) : a.order < b.order;
    });

    uint32_t order = 0;
    for (const MeshRenderer* r : ComponentList<MeshRenderer>::All()) {
        if (!r->isActiveAndEnabled() || !r->mesh || r->mesh->indices.empty() || r->mesh->positions.empty())
            continue;
        Part p{};
        p.renderer = r;
        // The group starts as the part's own number, so a part without a body stays a group of its
        // own.
        p.order = p.group = order++;
        p.model = r->transform()->LocalToWorldMatrix();
        const Material* own = r->material.get();
        const Color color = own ? own->color : Color{};
        bool unlit = own && own->unlit;
        Color tintColor = color;
        float tint = own ? own->tint : 0;
        Color emission = own ? own->emission : Color{0, 0, 0, 0};
        // A figure's body material acts on all its parts: hit flash and held glow.
        p.body = BodyOf(*r->gameObject);
        // The body replaces tint and emission, while the part keeps its own base colour and alpha.
        if (p.body && p.body->material) {
            tintColor = p.body->material->color;
            tint = p.body->material->tint;
            emission = p.body->material->emission;
            unlit = unlit || p.body->material->unlit;
        }
        const float* m = p.model.m;
        // The matrix is stored by columns and the slot by rows: m[12], the x translation, lands in
        // rows[3]. The fourth row is left out.
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) p.slot.rows[row * 4 + col] = m[col * 4 + row];
        p.slot.material[0] = Pack(color.r, color.g, color.b);
        p.slot.material[1] = Pack(tintColor.r, tintColor.g, tintColor.b);
        p.slot.material[2] = Pack(emission.r * emission.a, emission.g * emission.a, emission.b * emission.a);
        p.slot.material[3] =
            static_cast<float>((Byte(color.a) << 16) | (Byte(tint) << 8) | (unlit ? kUnlit : 0));
        p.casts = r->castShadow && !unlit;  // and in the map: below
        p.depth = Vec3::Dot(Vec3{m[12], m[13], m[14]} - eye, forward);
        (color.a < 0.999f ? transparent_ : opaque_).push_back(p);
    }

    // A figure's opaque parts stay together, in creation order, where its first part stood.
    std::sort(opaque_.begin(), opaque_.end(), [](const Part& a, const Part& b) {
        if (a.body != b.body) return std::less<>{}(a.body, b.body);
        return a.order < b.order;
    });
    // After the sort above, a body's first part has its lowest order: parts 2, 5 and 6 all take
    // group 2, and the next sort puts them ahead of a lone part 3.
    for (size_t i = 1; i < opaque_.size(); ++i)
        if (opaque_[i].body && opaque_[i].body == opaque_[i - 1].body)
            opaque_[i].group = opaque_[i - 1].group;
    std::sort(opaque_.begin(), opaque_.end(), [](const Part& a, const Part& b) {
        return a.group != b.group ? a.group < b.group : a.order < b.order;
    });
    for (size_t i = 0; i < opaque_.size();) {
        size_t end = i + 1;
        while (end < opaque_.size() && opaque_[end].group == opaque_[i].group) ++end;
        const uint32_t id = FindShape(opaque_, i, end - i, frame);
        Shape& s = shapes_.at(id);
        // Ranks are handed out afresh per frame number, so frame must differ between calls or
        // ranks of the last call remain.
        if (s.rankFrame != frame) s.rankFrame = frame, s.rank = nextRank_++;
        for (size_t k = i; k < end; ++k) {
            Part& p = opaque_[k];
            if (p.casts && !InShadowMap(p.model, s.radius[k - i], lightViewProj_)) p.casts = false;
        }
        groups_.push_back({static_cast<uint32_t>(i), static_cast<uint32_t>(end - i), id, s.rank});
        i = end;
    }
    // Copies of one shape next to each other, shapes in the order the scene first shows them.
    std::sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.firstPart < b.firstPart;
    });
    for (size_t g = 0; g < groups_.size();) {
        // Three copies of a five-part figure make one batch of 3 instances over 15 slots; part k
        // of copy c is at the batch's first slot + 5c + k.
        Batch b{groups_[g].shape, static_cast<uint32_t>(slots_.size()), 0, groups_[g].parts, false, false};
        for (; g < groups_.size() && groups_[g].shape == b.shape; ++g, ++b.instances)
            for (uint32_t k = 0; k < groups_[g].parts; ++k) {
                const Part& p = opaque_[groups_[g].firstPart + k];
                b.castsShadow = b.castsShadow || p.casts;
                Place(p);
            }
        batches_.push_back(b);
    }

    // Back to front; neighbours of one shape share a draw without changing the order.
    std::sort(transparent_.begin(), transparent_.end(), [](const Part& a, const Part& b) {
        return a.depth != b.depth ? a.depth > b.depth : a.order < b.order;
    });
    for (size_t i = 0; i < transparent_.size(); ++i) {
        Part& p = transparent_[i];
        p.casts = false;
        const uint32_t id = FindShape(transparent_, i, 1, frame);
        // Shapes A, A, B, A make three draws, since joining the last A to the first two would
        // break the depth order.
        if (batches_.empty() || !batches_.back().transparent || batches_.back().shape != id)
            batches_.push_back({id, static_cast<uint32_t>(slots_.size()), 0, 1, true, false});
        ++batches_.back().instances;
        Place(p);
    }

    // Whole rows of the slot texture: one upload, no partial last row.
    usedSlots_ = static_cast<uint32_t>(slots_.size());
    slots_.resize((slots_.size() + kSlotsPerRow - 1) / kSlotsPerRow * kSlotsPerRow, Slot{});
    // Runs last, when the shapes of this frame already carry it as lastUsed and cannot be dropped.
    if (frame % kCollectEvery == 0) Collect(frame);
}

// Climbs from the object to the root and returns the nearest body. Needs bodies_ sorted as in
// Build: lower_bound then lands on the object's earliest body.
const SkinnedMeshRenderer* DrawPlan::BodyOf(const GameObject& o) const {
    for (const Transform* t = &o.transform; t != nullptr && !bodies_.empty(); t = t->parent()) {
        const auto it =
            std::lower_bound(bodies_.begin(), bodies_.end(), t->gameObject,
                             [](const Body& b, const GameObject* g) { return std::less<>{}(b.object, g); });
        if (it != bodies_.end() && it->object == t->gameObject) return it->renderer;
    }
    return nullptr;
}

// Puts three bytes in one float: (1, 0.5, 0) gives 255 * 65536 + 128 * 256 = 16744448. A float
// holds whole numbers exactly up to 16777216, so no bit is lost.
float DrawPlan::Pack(float high, float middle, float low) {
    return static_cast<float>((Byte(high) << 16) | (Byte(middle) << 8) | Byte(low));
}

void DrawPlan::Place(const Part& p) {
    Slot& s = slots_.emplace_back(p.slot);
    if (p.casts) s.material[3] += kCastsShadow;  // the bit is clear until here
}

uint32_t DrawPlan::FindShape(const std::vector<Part>& parts, size_t first, size_t count, int64_t frame) {
    key_.clear();
    uint64_t hash = count;
    for (size_t k = first; k < first + count; ++k) {
        const Mesh& mesh = *parts[k].renderer->mesh;
        // Mesh id 3 at version 2 gives 0x300000002, so a new version of a mesh makes a new key and
        // with it a new shape.
        const uint64_t entry = (static_cast<uint64_t>(mesh.id) << 32) | mesh.version;
        key_.push_back(entry);
        hash = Mix(hash, entry);
    }
    const auto [from, to] = byHash_.equal_range(hash);
    for (auto it = from; it != to; ++it) {
        Shape& s = shapes_.at(it->second);
        if (s.key == key_) {
            s.lastUsed = frame;
            return s.id;
        }
    }
    const uint32_t id = nextShape_++;
    Shape& s = shapes_[id];
    s.id = id;
    s.key = key_;
    s.hash = hash;
    s.lastUsed = frame;
    for (size_t k = first; k < first + count; ++k) {
        s.parts.push_back(parts[k].renderer->mesh);
        s.radius.push_back(Radius(*parts[k].renderer->mesh));
    }
    byHash_.emplace(hash, id);
    return id;
}

// One mesh is enough: either the shape's own share is the last one left, or the mesh has moved on
// from the version in the key.
bool DrawPlan::Gone(const Shape& s) {
    for (size_t k = 0; k < s.parts.size(); ++k) {
        const Mesh& mesh = *s.parts[k];
        if (s.parts[k].use_count() == 1 ||
            ((static_cast<uint64_t>(mesh.id) << 32) | mesh.version) != s.key[k])
            return true;
    }
    return false;
}

void DrawPlan::Collect(int64_t frame) {
    // Ids are gathered first, because erasing inside this loop would invalidate its iterator.
    for (const auto& [id, s] : shapes_)
        if (frame - s.lastUsed > kFramesBeforeDrop && Gone(s)) dropped_.push_back(id);
    for (uint32_t id : dropped_) {
        // Different shapes may share a hash, so only the entry with this id goes; the loop must
        // stop there, as the erased iterator is dead.
        const auto [from, to] = byHash_.equal_range(shapes_.at(id).hash);
        for (auto it = from; it != to; ++it)
            if (it->second == id) {
                byHash_.erase(it);
                break;
            }
        shapes_.erase(id);
    }
}

// With 10 batches of which 6 cast shadows, both flags on give 10 + 6 + 1 = 17 draw calls.
DrawPlan::Budget DrawPlan::budget(bool shadows, bool particles) const {
    Budget b;
    b.slots = usedSlots_;
    b.batches = static_cast<uint32_t>(batches_.size());
    for (const Batch& batch : batches_) b.shadowBatches += shadows && batch.castsShadow ? 1 : 0;
    b.drawCalls = b.batches + b.shadowBatches + (particles ? 1 : 0);
    return b;
}
