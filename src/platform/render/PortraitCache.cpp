/*
 * Draws the portraits found among the UI's graphics, each into a texture of its own, and looks
 * that texture up by the portrait's address. Prepare picks those still without a picture,
 * MakeTarget readies the shared program and multisampled framebuffer, and Render draws the figure
 * there and resolves it into the new texture. The weak owner in an entry tells a living portrait
 * from another one at a reused address. Texture gives 0 for a portrait until Prepare has drawn it.
 */
#include "platform/render/PortraitCache.h"

#include <algorithm>

#include "engine/Debug.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/ui/Graphic.h"

namespace {
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
out vec3 vNormal;
out vec4 vColor;
void main() {
    vNormal = mat3(uModel) * aNormal;
    vColor = aColor;
    gl_Position = uViewProj * uModel * vec4(aPos, 1.0);
}
)";

// The world's light, without shadows or fog: a studio shot of the figure.
const char* kFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec4 vColor;
uniform vec4 uColor;
uniform float uFlat;
uniform vec4 uFlatColor;
uniform vec3 uLightDir;
out vec4 outColor;
void main() {
    if (uFlat > 0.5) {
        outColor = uFlatColor;
        return;
    }
    vec3 n = normalize(vNormal);
    float ndl = max(dot(n, -uLightDir), 0.0);
    float sky = 0.75 + 0.25 * n.y;
    vec3 light = vec3(0.5, 0.55, 0.65) * sky + vec3(1.0, 0.97, 0.9) * ndl;
    outColor = vec4((vColor * uColor).rgb * light, 1.0);
}
)";

// Null for a graphic that is no image, has no sprite or whose sprite has no portrait; the raw
// pointer serves as the key in entries_.
const SpritePortrait* PortraitOf(const Graphic* g) {
    const Image* image = g->asImage();
    return image && image->sprite ? image->sprite->Portrait().get() : nullptr;
}
}  // namespace

PortraitCache::~PortraitCache() {
    for (auto& [key, e] : entries_) glDeleteTextures(1, &e.texture);
    ReleaseTarget();
}

// The program and the multisampled target are made when the first portrait is drawn, and the
// target (2 MB at 4x) goes again on the first frame with nothing new to draw: most sessions show
// a card portrait only now and then, and a window should not carry them for the rest.
bool PortraitCache::MakeTarget() {
    if (broken_) return false;
    if (!program_.valid()) {
        // Build only hands over the sources, so valid() is asked as well to wait for the link. A
        // failure sets broken_, and later calls give up at once.
        if (!program_.Build("portrait", kVertex, kFragment) || !program_.valid()) {
            broken_ = true;
            Debug::LogWarning("Renderer: no portrait shader; cards show their drawings");
            return false;
        }
        uViewProj_ = program_.Uniform("uViewProj");
        uModel_ = program_.Uniform("uModel");
        uColor_ = program_.Uniform("uColor");
        uFlat_ = program_.Uniform("uFlat");
        uFlatColor_ = program_.Uniform("uFlatColor");
        uLightDir_ = program_.Uniform("uLightDir");
        glReleaseShaderCompiler();  // as after the renderer's own programs
    }
    if (msFbo_ != 0) return true;
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // At most 4 samples, fewer where the device allows fewer: a limit of 2 gives 2, one of 16
    // still 4.
    const int samples = std::clamp(4, 0, static_cast<int>(maxSamples));
    glGenFramebuffers(1, &msFbo_);
    glGenFramebuffers(1, &resolveFbo_);
    glGenRenderbuffers(1, &msColor_);
    glGenRenderbuffers(1, &msDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, msColor_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, kSize, kSize);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, kSize, kSize);
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    // The caller puts back the framebuffer it had bound.
    ReleaseTarget();
    broken_ = true;
    Debug::LogWarning("Renderer: no off-screen target for portraits; cards show their drawings");
    return false;
}

void PortraitCache::ReleaseTarget() {
    GLuint fbos[] = {msFbo_, resolveFbo_};
    GLuint rbs[] = {msColor_, msDepth_};
    glDeleteFramebuffers(2, fbos);
    glDeleteRenderbuffers(2, rbs);
    // With msFbo_ back at 0, MakeTarget builds the buffers again when next needed; the program
    // stays.
    msFbo_ = resolveFbo_ = msColor_ = msDepth_ = 0;
}

GLuint PortraitCache::Texture(const SpritePortrait* portrait) const {
    // An expired owner counts as not drawn, or a new portrait at the old address would show its
    // predecessor's picture until the next Prepare.
    auto it = entries_.find(portrait);
    return it == entries_.end() || it->second.owner.expired() ? 0 : it->second.texture;
}

void PortraitCache::Forget(const SpritePortrait* key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    glDeleteTextures(1, &it->second.texture);
    entries_.erase(it);
}

void PortraitCache::Prepare(const std::vector<Graphic*>& graphics) {
    if (broken_) return;
    GLint bound = 0, viewport[4] = {0, 0, 0, 0};
    bool saved = false;
    for (const Graphic* g : graphics) {
        const SpritePortrait* p = PortraitOf(g);
        if (!p) continue;
        auto it = entries_.find(p);
        // A portrait shared by two graphics is drawn for the first and skipped here for the
        // second, as its entry is stored within the loop.
        if (it != entries_.end() && !it->second.owner.expired()) continue;
        // A portrait freed and another made at its address: draw the new one.
        Forget(p);
        if (!saved) {
            glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
            glGetIntegerv(GL_VIEWPORT, viewport);
            saved = true;
        }
        if (!MakeTarget()) break;
        Entry e;
        // A non-null PortraitOf has shown that g is an image with a sprite, so the cast holds. The
        // weak pointer does not prolong the portrait's life.
        e.owner = static_cast<const Image*>(g)->sprite->Portrait();
        glGenTextures(1, &e.texture);
        glBindTexture(GL_TEXTURE_2D, e.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        Render(*p, e.texture);
        entries_[p] = e;
        ++rendered_;
    }
    if (!saved) {
        if (msFbo_ != 0) ReleaseTarget();
        return;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    // Only the framebuffer and viewport are put back. Clear colour, program, blending and culling
    // stay as Render left them, so a later pass sets its own, as UiBatch::End does.
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(bound));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void PortraitCache::Render(const SpritePortrait& portrait, GLuint texture) {
    glBindFramebuffer(GL_FRAMEBUFFER, msFbo_);
    glViewport(0, 0, kSize, kSize);
    // Transparent black around a figure of alpha 1 makes the resolved picture premultiplied: a
    // pixel with 2 of 4 samples covered ends with alpha 0.5 and half the figure's colour.
    glClearColor(0, 0, 0, 0);
    // Clearing the depth buffer obeys the depth mask, so the mask has to be on first.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);

    const Vec3 forward = (portrait.target - portrait.eye).Normalized();
    const Mat4 view = Mat4::LookAtView(portrait.eye, Quat::LookRotation(forward, Vec3::Up()));
    const float distance = (portrait.target - portrait.eye).Length();
    // The near and far planes follow the camera's distance, so figures of different sizes fit: at
    // distance 10 they lie at 0.5 and 40. The aspect is 1 because the target is square.
    const Mat4 viewProj = Mat4::Perspective(portrait.fieldOfView, 1, distance * 0.05f, distance * 4) * view;
    program_.Use();
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, viewProj.m);
    const Vec3 light = Vec3{-0.5f, -0.8f, -0.6f}.Normalized();  // from the camera's upper left
    glUniform3f(uLightDir_, light.x, light.y, light.z);
    glUniform1f(uFlat_, portrait.silhouette ? 1.0f : 0.0f);
    const Color s = portrait.silhouetteColor;
    glUniform4f(uFlatColor_, s.r, s.g, s.b, 1);
    for (const SpritePortrait::Part& part : portrait.parts) {
        if (!part.mesh) continue;
        // The count of portraits drawn so far stands in for the frame number.
        const MeshCache::GpuMesh* gpu = meshes_.Get(*part.mesh, rendered_);
        if (!gpu) continue;
        glUniformMatrix4fv(uModel_, 1, GL_FALSE, part.model.m);
        glUniform4f(uColor_, part.color.r, part.color.g, part.color.b, part.color.a);
        glBindVertexArray(gpu->vao);
        glDrawElements(GL_TRIANGLES, gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);

    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    // The blit averages the samples into the texture. GL ES wants equal formats and equal
    // rectangles for this, so the texture must stay RGBA8 and kSize on each side, like msColor_.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, kSize, kSize, 0, 0, kSize, kSize, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glDisable(GL_DEPTH_TEST);
}
