#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"

class Mesh;

// GPU copies of the engine's meshes, uploaded once per mesh version and dropped after a while
// unused (meshes die with pooled objects and scenes; ids are never reused).
class MeshCache {
public:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        float radius = 0;  // of the bounding sphere about the mesh's origin
        uint32_t version = 0;
        int64_t lastUsedFrame = 0;
    };
    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    // The uploaded mesh, refreshed when its version changed; nullptr for an empty mesh.
    const GpuMesh* Get(const Mesh& mesh, int64_t frame);
    // Frees meshes not drawn for a while.
    void Collect(int64_t frame);

private:
    struct Vertex {
        float position[3];
        float normal[3];
        uint8_t color[4];
    };
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    std::unordered_map<uint32_t, GpuMesh> meshes_;
    std::vector<Vertex> scratch_;
    std::vector<uint32_t> stale_;
};
