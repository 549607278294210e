#include "platform/render/WorldTarget.h"

#include <string>

#include "engine/Debug.h"

namespace {
// One triangle over the whole screen, from the vertex's number alone: no buffer to keep.
const char* kVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4) - 1.0, float((gl_VertexID & 2) * 2) - 1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// Edge smoothing from the picture alone. A pixel whose brightness differs little from its four
// diagonal neighbours is kept as it is (most of the frame: one fetch and a compare). On an
// edge, the edge's direction comes from the neighbours' brightness, and the pixel becomes the
// mean of bilinear fetches along it: two near ones, or four reaching further when those stay
// within the neighbourhood's range (a wider blur that overshoots would smear a thin line).
const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 outColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }

// The pixel and its diagonal neighbours, on texel centres: fetched without filtering, the
// neighbours clamped to the picture (a fetch outside it is undefined).
float Neighbour(ivec2 at, ivec2 step) {
    return Luma(texelFetch(uScene, clamp(at + step, ivec2(0), textureSize(uScene, 0) - 1), 0).rgb);
}

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec3 centre = texelFetch(uScene, at, 0).rgb;
    float nw = Neighbour(at, ivec2(-1, 1));
    float ne = Neighbour(at, ivec2(1, 1));
    float sw = Neighbour(at, ivec2(-1, -1));
    float se = Neighbour(at, ivec2(1, -1));
    float m = Luma(centre);
    float lo = min(m, min(min(nw, ne), min(sw, se)));
    float hi = max(m, max(max(nw, ne), max(sw, se)));
    float range = hi - lo;
    // Flat, or a pixel brighter or darker than all four neighbours: a detail a pixel or two
    // across (an eye, a thin line) rather than a stair on an edge, which blending would erase.
    float outer = max(max(nw, ne), max(sw, se)), inner = min(min(nw, ne), min(sw, se));
    if (range < max(0.05, hi * 0.125) || m > outer + 0.5 * range || m < inner - 0.5 * range) {
        outColor = vec4(centre, 1.0);
        return;
    }
    vec2 dir = vec2((sw + se) - (nw + ne), (ne + se) - (nw + sw));  // along the edge
    float soften = max((nw + ne + sw + se) * 0.03125, 0.0078125);
    dir = clamp(dir / (min(abs(dir.x), abs(dir.y)) + soften), -8.0, 8.0) * uTexel;
    vec2 uv = gl_FragCoord.xy * uTexel;
    vec3 near = 0.5 * (textureLod(uScene, uv - dir * (1.0 / 6.0), 0.0).rgb +
                       textureLod(uScene, uv + dir * (1.0 / 6.0), 0.0).rgb);
    vec3 wide = 0.5 * near + 0.25 * (textureLod(uScene, uv - dir * 0.5, 0.0).rgb +
                                     textureLod(uScene, uv + dir * 0.5, 0.0).rgb);
    float w = Luma(wide);
    outColor = vec4(w < lo || w > hi ? near : wide, 1.0);
}
)";

constexpr GLenum kSceneUnit = GL_TEXTURE3;  // units 0-2 belong to the world and the UI
}  // namespace

WorldTarget::~WorldTarget() {
    Release();
    if (vao_ != 0) glDeleteVertexArrays(1, &vao_);
}

bool WorldTarget::Init(Mode mode) {
    mode_ = Mode::Direct;
    if (mode == Mode::Post) {
        if (!post_.Build("edge smoothing", kVertex, kFragment) || !post_.valid()) return false;
        post_.Use();
        glUniform1i(post_.Uniform("uScene"), static_cast<GLint>(kSceneUnit - GL_TEXTURE0));
        uTexel_ = post_.Uniform("uTexel");
        glUseProgram(0);
        glGenVertexArrays(1, &vao_);
    }
    mode_ = mode;
    return true;
}

void WorldTarget::Release() {
    GLuint fbos[] = {fbo_, resolveFbo_};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {depth_, resolved_, mode_ == Mode::Multisample ? color_ : 0};
    glDeleteRenderbuffers(3, rbs);
    if (mode_ == Mode::Post && color_ != 0) glDeleteTextures(1, &color_);
    fbo_ = resolveFbo_ = color_ = depth_ = resolved_ = 0;
    width_ = height_ = 0;
}

bool WorldTarget::Create(int width, int height) {
    Release();
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &depth_);
    if (mode_ == Mode::Post) {
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        // Linear: the fetches along an edge fall between pixels on purpose.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindTexture(GL_TEXTURE_2D, 0);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    } else {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        const GLsizei samples = maxSamples < 4 ? maxSamples : 4;
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
        // The samples resolve into a plain picture of the same format first: a resolve straight
        // into the window is refused where the window's format differs.
        glGenFramebuffers(1, &resolveFbo_);
        glGenRenderbuffers(1, &resolved_);
        glBindRenderbuffer(GL_RENDERBUFFER, resolved_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(output_));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogError("Renderer: world target " + std::to_string(width) + "x" + std::to_string(height) +
                        " incomplete (status " + std::to_string(status) + "); drawing the world direct");
        Release();
        mode_ = Mode::Direct;
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void WorldTarget::Begin(int width, int height) {
    drawing_ = false;
    if (mode_ == Mode::Direct) return;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &output_);
    if ((width != width_ || height != height_) && !Create(width, height)) return;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    drawing_ = true;
}

void WorldTarget::End() {
    if (!drawing_) return;
    drawing_ = false;
    const auto output = static_cast<GLuint>(output_);
    if (mode_ == Mode::Multisample) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, output);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, output);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, width_, height_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    post_.Use();
    glUniform2f(uTexel_, 1.0f / static_cast<float>(width_), 1.0f / static_cast<float>(height_));
    glActiveTexture(kSceneUnit);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Unbound before the next frame draws into it: a texture both drawn and sampled is a loop.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
}
