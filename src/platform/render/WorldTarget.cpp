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
// neighbours is kept as it is (most of the frame: five fetches and a compare). On an edge, the
// edge's way (along the rows or the columns) comes from the neighbourhood, and the edge is
// followed both ways to where it ends; a pixel near an end of a stair step is mixed with the
// pixel across the edge by how far it lies from that end, half at the end and nothing midway, as
// the samples of a sloped line would cover it. A pixel whose nearer end turns the other way
// (the corner of a small detail, an eye's pupil) is left alone: only stairs are blended.
const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 outColor;

float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
float LumaAt(vec2 uv) { return Luma(textureLod(uScene, uv, 0.0).rgb); }

// A neighbour on its texel centre, unfiltered, clamped to the picture (a fetch outside it is
// undefined).
float Texel(ivec2 at, ivec2 step) {
    return Luma(texelFetch(uScene, clamp(at + step, ivec2(0), textureSize(uScene, 0) - 1), 0).rgb);
}

const float kSteps[8] = float[8](1.0, 1.0, 1.5, 2.0, 2.0, 2.0, 4.0, 8.0);
// The steps' count comes from outside so that the compiler keeps one loop instead of eight
// copies of it: a software GL compiles this pass when the first frame is drawn.
uniform int uSteps;

void main() {
    ivec2 at = ivec2(gl_FragCoord.xy);
    vec3 centre = texelFetch(uScene, at, 0).rgb;
    float m = Luma(centre);
    float n = Texel(at, ivec2(0, 1)), s = Texel(at, ivec2(0, -1));
    float e = Texel(at, ivec2(1, 0)), w = Texel(at, ivec2(-1, 0));
    float hi = max(m, max(max(n, s), max(e, w)));
    float lo = min(m, min(min(n, s), min(e, w)));
    if (hi - lo < max(0.0625, hi * 0.166)) {
        outColor = vec4(centre, 1.0);
        return;
    }
    float nw = Texel(at, ivec2(-1, 1)), ne = Texel(at, ivec2(1, 1));
    float sw = Texel(at, ivec2(-1, -1)), se = Texel(at, ivec2(1, -1));
    // An edge along the rows changes the brightness from row to row.
    float rowChange = 2.0 * abs(n + s - 2.0 * m) + abs(nw + sw - 2.0 * w) + abs(ne + se - 2.0 * e);
    float columnChange = 2.0 * abs(e + w - 2.0 * m) + abs(nw + ne - 2.0 * n) + abs(sw + se - 2.0 * s);
    bool alongRows = rowChange >= columnChange;
    float before = alongRows ? s : w, after = alongRows ? n : e;
    // Across the edge: towards the neighbour it differs from most.
    bool towardsAfter = abs(after - m) >= abs(before - m);
    float other = towardsAfter ? after : before;
    float edge = 0.5 * (m + other);
    float enough = 0.25 * abs(other - m);
    vec2 along = alongRows ? vec2(uTexel.x, 0.0) : vec2(0.0, uTexel.y);
    vec2 across = (alongRows ? vec2(0.0, uTexel.y) : vec2(uTexel.x, 0.0)) * (towardsAfter ? 1.0 : -1.0);
    vec2 uv = gl_FragCoord.xy * uTexel;
    // Half a texel across, a fetch blends this row (or column) with the other side's: the edge's
    // own brightness until the edge ends.
    vec2 p0 = uv + 0.5 * across;
    vec2 back = p0 - along, ahead = p0 + along;
    float endBack = LumaAt(back) - edge, endAhead = LumaAt(ahead) - edge;
    bool doneBack = abs(endBack) >= enough, doneAhead = abs(endAhead) >= enough;
    for (int i = 0; i < uSteps && !(doneBack && doneAhead); ++i) {
        if (!doneBack) {
            back -= along * kSteps[i];
            endBack = LumaAt(back) - edge;
            doneBack = abs(endBack) >= enough;
        }
        if (!doneAhead) {
            ahead += along * kSteps[i];
            endAhead = LumaAt(ahead) - edge;
            doneAhead = abs(endAhead) >= enough;
        }
    }
    float toBack = alongRows ? (uv.x - back.x) / uTexel.x : (uv.y - back.y) / uTexel.y;
    float toAhead = alongRows ? (ahead.x - uv.x) / uTexel.x : (ahead.y - uv.y) / uTexel.y;
    float nearEnd = toBack < toAhead ? endBack : endAhead;
    bool stair = (nearEnd < 0.0) != (m - edge < 0.0);
    float shift = stair ? 0.5 - min(toBack, toAhead) / (toBack + toAhead) : 0.0;
    outColor = vec4(textureLod(uScene, uv + across * shift, 0.0).rgb, 1.0);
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
        glUniform1i(post_.Uniform("uSteps"), 8);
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
    GLsizei samples = 0;
    if (mode_ == Mode::Multisample) {
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        samples = maxSamples < 4 ? maxSamples : 4;
    }
    depth_ = CreateRenderbuffer(GL_DEPTH_COMPONENT24, width, height, samples);
    glGenFramebuffers(1, &fbo_);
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
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    } else {
        color_ = CreateRenderbuffer(GL_RGBA8, width, height, samples);
        // The samples resolve into a plain picture of the same format first: a resolve straight
        // into the window is refused where the window's format differs.
        resolved_ = CreateRenderbuffer(GL_RGBA8, width, height);
        glGenFramebuffers(1, &resolveFbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    }
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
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
