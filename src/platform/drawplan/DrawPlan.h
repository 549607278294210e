#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"

class Camera;
class GameObject;
class Mesh;
class MeshRenderer;
class SkinnedMeshRenderer;

// What the world pass draws in a frame, worked out without GL, so that the headless runner
// can report the same draw budget the window submits.
//
// Every active MeshRenderer becomes a slot: its world matrix and material values, which the
// vertex shader reads from a float texture. The parts of one figure (the renderers below one
// SkinnedMeshRenderer) are drawn as one shape whose vertices name their part; lone renderers
// are a shape of one mesh. All copies of a shape are one instanced draw: a board of fifteen
// level-10 units costs a draw per kind and level, not one per part.
class DrawPlan {
public:
    // One part of one instance, as the shaders read it (four RGBA32F texels): the world matrix,
    // then the material packed as whole numbers below 2^24, which a float holds exactly, eight
    // bits per value (what the colours end up as on screen anyway).
    struct Slot {
        float rows[12];     // the world matrix's first three rows
        float material[4];  // x: colour rgb (multiplies vertex colours); y: the figure's body
                            // colour rgb; z: emission rgb times its strength; w: colour alpha,
                            // how much of the body colour, flags (kUnlit, kCastsShadow)
    };
    static constexpr int kTexelsPerSlot = 4;
    static constexpr uint32_t kUnlit = 1, kCastsShadow = 2;
    // Three values in [0, 1] as one float: 8 bits each, the first in the high bits.
    static float Pack(float high, float middle, float low);
    static uint32_t Flags(const Slot& s) { return static_cast<uint32_t>(s.material[3]) & 0xffu; }
    static constexpr int kSlotsPerRow = 64;

    // Meshes drawn as one, each placed by its own slot; built once per distinct list of meshes.
    struct Shape {
        uint32_t id = 0;
        std::vector<std::shared_ptr<Mesh>> parts;
        std::vector<float> radius;  // of each part's bounding sphere about its origin
        std::vector<uint64_t> key;  // (mesh id, version) per part
        uint64_t hash = 0;
        int64_t lastUsed = 0;
        int64_t rankFrame = -1;  // the frame `rank` belongs to
        uint32_t rank = 0;       // order of first use in that frame: batches keep scene order
    };

    // One instanced draw: `instances` copies of `shape`, slots from `firstSlot`, `stride` per copy.
    struct Batch {
        uint32_t shape;
        uint32_t firstSlot, instances, stride;
        bool transparent;  // drawn back to front, blended, after every opaque batch
        bool castsShadow;  // some slot of it casts a shadow: drawn into the shadow map too
    };

    // Walks the scene as seen through `camera`.
    void Build(const Camera& camera, int64_t frame);

    const std::vector<Slot>& slots() const { return slots_; }
    const std::vector<Batch>& batches() const { return batches_; }
    const Shape& shape(uint32_t id) const { return shapes_.at(id); }
    // Shapes dropped by the last Build: unused for a while and never to be drawn again (a
    // part's mesh changed since, or nothing but the plan holds it any more). Their GPU copies
    // can go. The shapes of pooled objects resting off the board stay, so showing them again
    // builds and uploads nothing.
    const std::vector<uint32_t>& dropped() const { return dropped_; }
    const Mat4& lightViewProj() const { return lightViewProj_; }
    size_t shapeCount() const { return shapes_.size(); }

    struct Budget {
        uint32_t slots = 0, batches = 0, shadowBatches = 0, drawCalls = 0;
    };
    // The world pass's draw calls (lit, shadow and the particles' one) for this plan.
    Budget budget(bool shadows, bool particles) const;

    // World units around the camera's focus that the shadow map covers.
    static constexpr float kShadowRadius = 14;

private:
    struct Part {
        const MeshRenderer* renderer;
        Mat4 model;
        const SkinnedMeshRenderer* body;  // null: a lone renderer
        uint32_t order;                   // creation order
        uint32_t group;                   // the first part's order: figures stay together
        uint32_t shape;
        float depth;  // along the view direction, for transparent sorting
        bool casts;   // a shadow this frame
        Slot slot;    // flags filled in when the slot is placed
    };
    struct Group {
        uint32_t firstPart, parts, shape, rank;
    };
    // The shape of parts [first, first + count) of `parts`, made on first sight.
    uint32_t FindShape(const std::vector<Part>& parts, size_t first, size_t count, int64_t frame);
    void Collect(int64_t frame);
    static bool Gone(const Shape& s);
    void Place(const Part& p);  // appends the part's slot
    // As o.GetComponentInParent<SkinnedMeshRenderer>(), from this frame's bodies.
    const SkinnedMeshRenderer* BodyOf(const GameObject& o) const;
    struct Body {
        const GameObject* object;
        const SkinnedMeshRenderer* renderer;
        uint32_t order;
    };
    std::vector<Body> bodies_;

    std::vector<Part> opaque_, transparent_;
    std::vector<Group> groups_;
    std::vector<Slot> slots_;
    std::vector<Batch> batches_;
    std::vector<uint64_t> key_;  // the shape being looked up
    std::unordered_map<uint32_t, Shape> shapes_;
    std::unordered_multimap<uint64_t, uint32_t> byHash_;
    std::vector<uint32_t> dropped_;
    uint32_t nextShape_ = 1, nextRank_ = 0, usedSlots_ = 0;
    Mat4 lightViewProj_;
};
