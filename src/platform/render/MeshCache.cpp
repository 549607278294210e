/*
 * Turns CPU meshes into GL vertex arrays keyed by mesh id and hands them out for drawing. Get
 * finds or inserts the entry, has Upload fill it when it is new or its version differs, and stamps
 * it with the caller's frame number. Collect compares those stamps with the frame it is given, so
 * both must count on the same clock.
 */
#include "platform/render/MeshCache.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Mesh.h"

namespace {
// A mesh last used at frame 10 stays through frame 310 and goes at 311.
constexpr int64_t kFramesBeforeFree = 300;

// Rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128. The clamp comes first because converting an
// out-of-range float to an integer is undefined.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Free(MeshCache::GpuMesh& gpu) {
    glDeleteBuffers(1, &gpu.vbo);
    glDeleteBuffers(1, &gpu.ibo);
    glDeleteVertexArrays(1, &gpu.vao);
    gpu = {};
}
}  // namespace

MeshCache::~MeshCache() {
    for (auto& entry : meshes_) Free(entry.second);
}

const MeshCache::GpuMesh* MeshCache::Get(const Mesh& mesh, int64_t frame) {
    if (mesh.indices.empty() || mesh.positions.empty()) return nullptr;
    // A new entry has vao 0 and so uploads. The returned pointer survives later inserts, but not
    // Collect erasing the entry.
    GpuMesh& gpu = meshes_[mesh.id];
    if (gpu.vao == 0 || gpu.version != mesh.version) Upload(mesh, gpu);
    gpu.lastUsedFrame = frame;
    return &gpu;
}

void MeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    if (gpu.vao == 0) {
        CreateVertexArray(gpu.vao, gpu.vbo, gpu.ibo);
        VertexAttribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, position));
        VertexAttribute(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, normal));
        VertexAttribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offsetof(Vertex, color));
    } else {
        // The index buffer binding comes back with the vertex array; GL_ARRAY_BUFFER is not part
        // of it and needs its own bind.
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    }
    scratch_.resize(mesh.positions.size());
    float radiusSq = 0;
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        Vertex& v = scratch_[i];
        const Vec3& p = mesh.positions[i];
        Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up();
        Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
        v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
        radiusSq = std::max(radiusSq, p.SqrLength());
        v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
        v.color[0] = ToByte(c.r), v.color[1] = ToByte(c.g), v.color[2] = ToByte(c.b),
        v.color[3] = ToByte(c.a);
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(Vertex)), scratch_.data(),
                 GL_STATIC_DRAW);
    // Indices past the vertex list would read out of bounds on some drivers: clamp them.
    auto last = static_cast<uint32_t>(mesh.positions.size() - 1);
    std::vector<uint32_t> indices(mesh.indices);
    for (uint32_t& idx : indices) idx = std::min(idx, last);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indices.size());
    gpu.version = mesh.version;
    gpu.radius = std::sqrt(radiusSq);
}

void MeshCache::Collect(int64_t frame) {
    stale_.clear();
    for (auto& [id, gpu] : meshes_)
        if (frame - gpu.lastUsedFrame > kFramesBeforeFree) stale_.push_back(id);
    // Erasing inside the loop over meshes_ would invalidate its iterator, hence the separate list
    // of ids.
    for (uint32_t id : stale_) {
        Free(meshes_[id]);
        meshes_.erase(id);
    }
}
