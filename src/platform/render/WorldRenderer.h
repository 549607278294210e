#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "platform/drawplan/DrawPlan.h"
#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

class Camera;

// The 3D pass: every active MeshRenderer lit by the scene's directional light with a shadow
// map and ambient light, fogged with distance, seen through the main camera; then particles.
// What it draws comes from a DrawPlan: one instanced draw per shape (a figure's parts, or a
// lone mesh), the parts' matrices and materials read by the vertex shader from a texture.
class WorldRenderer {
public:
    WorldRenderer() = default;
    ~WorldRenderer();
    WorldRenderer(const WorldRenderer&) = delete;
    WorldRenderer& operator=(const WorldRenderer&) = delete;
    // shadowSize: the shadow map's side in texels.
    bool Init(int shadowSize);
    // 2 MB of 16-bit depth at 1024², which a phone's GPU affords; the map covers only the board
    // around the camera's focus, so its texels stay near a phone's pixels there.
    static constexpr int kShadowSize = 1024;
    // Draws into the bound framebuffer (width x height) and clears it first.
    void Draw(const Camera& camera, int width, int height, int64_t frame);
    const DrawPlan& plan() const { return plan_; }

private:
    struct GpuShape {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        GLenum indexType = GL_UNSIGNED_SHORT;
    };
    const GpuShape& Upload(uint32_t shape);
    void UploadSlots();
    void DrawShadowMap();
    void DrawParticles(const Camera& camera);

    ShaderProgram lit_, depth_;  // particles are drawn by the lit program too
    struct {
        GLint viewProj, batch, slots, lightDir, lightColor, ambient, fogColor, fog, eye, lightViewProj, shadowMap,
            shadowTexel, particles;
    } u_{};
    GLint uDepthViewProj_ = -1, uDepthBatch_ = -1, uDepthSlots_ = -1;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    bool shadows_ = false;
    int shadowSize_ = kShadowSize;
    GLuint slotTex_ = 0;
    int slotRows_ = 0;  // allocated rows of the slot texture
    GLuint particleVao_ = 0, particleVbo_ = 0;
    GLsizeiptr particleBytes_ = 0;
    struct ParticleVertex {
        float pos[3];
        uint8_t color[4];
    };
    struct ShapeVertex {
        float position[3];
        float normal[3];
        uint8_t color[4];
        float part;
    };
    DrawPlan plan_;
    std::unordered_map<uint32_t, GpuShape> gpu_;
    std::vector<ParticleVertex> particleVertices_;
    std::vector<ShapeVertex> vertexScratch_;
    std::vector<uint32_t> indexScratch_;
    std::vector<uint16_t> shortScratch_;
};
