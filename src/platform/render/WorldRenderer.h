#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "platform/render/MeshCache.h"
#include "platform/render/ShaderProgram.h"

class Camera;
class MeshRenderer;
class ParticleSystem;
struct Material;

// The 3D pass: every active MeshRenderer lit by the scene's directional light with a shadow
// map and ambient light, fogged with distance, seen through the main camera; then particles.
class WorldRenderer {
public:
    bool Init();
    // Draws into the bound framebuffer (width x height) and clears it first.
    void Draw(const Camera& camera, int width, int height, int64_t frame);
    MeshCache& meshes() { return meshes_; }

private:
    struct Item {
        const MeshRenderer* renderer;
        const MeshCache::GpuMesh* gpu;
        Mat4 model;
        Color color;      // material colour (multiplies vertex colours)
        Color tintColor;  // body material of a figure, blended in by `tint`
        float tint;
        Color emission;
        bool unlit;
        float depth;  // distance along the view direction, for transparent sorting
    };
    void Gather(const Camera& camera, int64_t frame);
    void DrawShadowMap(const Mat4& lightViewProj);
    void DrawParticles(const Camera& camera, const Mat4& viewProj);
    Mat4 LightViewProjection(const Camera& camera) const;

    ShaderProgram lit_, depth_, particles_;
    struct {
        GLint viewProj, model, normalMat, color, tintColor, tint, emission, unlit, lightDir, lightColor,
            ambient, fogColor, fog, eye, lightViewProj, shadowMap, shadowTexel;
    } u_{};
    GLint uDepthViewProj_ = -1, uDepthModel_ = -1, uParticleViewProj_ = -1;
    GLuint shadowFbo_ = 0, shadowTex_ = 0;
    bool shadows_ = false;
    GLuint particleVao_ = 0, particleVbo_ = 0;
    struct ParticleVertex {
        float pos[3];
        uint8_t color[4];
    };
    MeshCache meshes_;
    std::vector<Item> opaque_, transparent_;
    std::vector<ParticleVertex> particleVertices_;
};
