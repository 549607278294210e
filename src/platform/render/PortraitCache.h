#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/render/MeshCache.h"
#include "platform/render/ShaderProgram.h"

class Graphic;
struct SpritePortrait;

// The pictures of 3D figures the UI shows (card portraits): each drawn off screen once, lit
// and anti-aliased, into a texture kept for as long as its portrait lives. Kept apart from the
// world pass so that it needs nothing of the scene: a portrait brings its own meshes and camera.
class PortraitCache {
public:
    PortraitCache() = default;
    ~PortraitCache();
    PortraitCache(const PortraitCache&) = delete;
    PortraitCache& operator=(const PortraitCache&) = delete;

    // Draws the portraits of these graphics not drawn yet. Call outside any other pass: it
    // binds its own framebuffer and restores the one bound before, with the viewport.
    void Prepare(const std::vector<Graphic*>& graphics);
    // The portrait's texture; 0 while it has not been drawn.
    GLuint Texture(const SpritePortrait* portrait) const;
    int rendered() const { return rendered_; }

    static constexpr int kSize = 256;

private:
    struct Entry {
        std::weak_ptr<const SpritePortrait> owner;
        GLuint texture = 0;
    };
    bool MakeTarget();
    void ReleaseTarget();
    void Render(const SpritePortrait& portrait, GLuint texture);
    void Forget(const SpritePortrait* key);

    ShaderProgram program_;
    GLint uViewProj_ = -1, uModel_ = -1, uColor_ = -1, uFlat_ = -1, uFlatColor_ = -1, uLightDir_ = -1;
    GLuint msFbo_ = 0, msColor_ = 0, msDepth_ = 0, resolveFbo_ = 0;
    MeshCache meshes_;
    std::unordered_map<const SpritePortrait*, Entry> entries_;
    int rendered_ = 0;
    bool broken_ = false;  // no program or no target on this device: cards show their drawings
};
