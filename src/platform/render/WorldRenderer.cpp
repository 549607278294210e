#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Camera.h"
#include "engine/ComponentList.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "platform/render/UiRenderer.h"

namespace {
// 4 MB of depth at 1024²: what a phone's GPU memory and fill rate afford; the map covers only
// the board around the camera's focus, so it stays sharper than a screen pixel there.
constexpr int kShadowSize = 1024;
constexpr float kShadowRadius = 14;  // world units around the camera's focus that cast shadows

const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec4 vColor;
out vec3 vWorld;
out vec4 vShadow;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // Inverse transpose: normals stay perpendicular under non-uniform scale. Done here, it
    // costs a few instructions per vertex of low-poly meshes instead of an upload per draw.
    vNormal = transpose(inverse(mat3(uModel))) * aNormal;
    vColor = aColor;
    vShadow = uLightViewProj * world;
    gl_Position = uViewProj * world;
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec4 vColor;
in vec3 vWorld;
in vec4 vShadow;
uniform vec4 uColor;
uniform vec4 uTintColor;
uniform float uTint;
uniform vec4 uEmission;
uniform float uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 outColor;

float Lightness(vec3 n) {
    vec3 s = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0 || uShadowTexel <= 0.0) return 1.0;
    float ndl = max(dot(n, -uLightDir), 0.0);
    float bias = 0.0015 + 0.003 * (1.0 - ndl);
    float sum = 0.0;
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x)
            sum += texture(uShadowMap, vec3(s.xy + vec2(float(x), float(y)) * uShadowTexel, s.z - bias));
    return sum / 9.0;
}

void main() {
    vec4 base = vColor * uColor;
    base.rgb = mix(base.rgb, uTintColor.rgb, uTint);
    vec3 rgb;
    if (uUnlit > 0.5) {
        rgb = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        float ndl = max(dot(n, -uLightDir), 0.0);
        // Sky from above, a little bounce from the ground: low-poly faces stay readable in shade.
        float sky = 0.75 + 0.25 * n.y;
        vec3 light = uAmbient * sky + uLightColor * ndl * Lightness(n);
        rgb = base.rgb * light;
    }
    rgb += uEmission.rgb * uEmission.a;
    float dist = length(vWorld - uEye);
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, fog);
    outColor = vec4(rgb, base.a);
}
)";

const char* kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
uniform mat4 uViewProj;
uniform mat4 uModel;
void main() { gl_Position = uViewProj * uModel * vec4(aPos, 1.0); }
)";

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 outColor;
void main() { outColor = vColor; }
)";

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

// Whether a part's bounding sphere reaches the shadow map's square: the trees and hills far
// from the board would only cost draws there.
bool InShadowMap(const Mat4& m, float radius, const Mat4& lightViewProj) {
    const Vec3 centre{m.m[12], m.m[13], m.m[14]};
    const float scale =
        std::max({Vec3{m.m[0], m.m[1], m.m[2]}.Length(), Vec3{m.m[4], m.m[5], m.m[6]}.Length(),
                  Vec3{m.m[8], m.m[9], m.m[10]}.Length()});
    const float reach = radius * scale / kShadowRadius;  // in the map's -1..1 units
    const Vec3 p = lightViewProj.MultiplyPoint(centre);
    return std::fabs(p.x) <= 1 + reach && std::fabs(p.y) <= 1 + reach;
}

bool Same(const Color& a, const Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

bool WorldRenderer::Init() {
    if (!lit_.Build("lit", kLitVertex, kLitFragment) ||
        !depth_.Build("shadow", kDepthVertex, kDepthFragment) ||
        !particles_.Build("particles", kParticleVertex, kParticleFragment))
        return false;
    u_.viewProj = lit_.Uniform("uViewProj");
    u_.model = lit_.Uniform("uModel");
    u_.color = lit_.Uniform("uColor");
    u_.tintColor = lit_.Uniform("uTintColor");
    u_.tint = lit_.Uniform("uTint");
    u_.emission = lit_.Uniform("uEmission");
    u_.unlit = lit_.Uniform("uUnlit");
    u_.lightDir = lit_.Uniform("uLightDir");
    u_.lightColor = lit_.Uniform("uLightColor");
    u_.ambient = lit_.Uniform("uAmbient");
    u_.fogColor = lit_.Uniform("uFogColor");
    u_.fog = lit_.Uniform("uFog");
    u_.eye = lit_.Uniform("uEye");
    u_.lightViewProj = lit_.Uniform("uLightViewProj");
    u_.shadowMap = lit_.Uniform("uShadowMap");
    u_.shadowTexel = lit_.Uniform("uShadowTexel");
    uDepthViewProj_ = depth_.Uniform("uViewProj");
    uDepthModel_ = depth_.Uniform("uModel");
    uParticleViewProj_ = particles_.Uniform("uViewProj");

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    shadows_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    if (!shadows_) Debug::LogWarning("Renderer: no shadow map on this device; drawing without shadows");

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleVbo_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex),
                          reinterpret_cast<const void*>(offsetof(ParticleVertex, color)));
    glBindVertexArray(0);
    return true;
}

void WorldRenderer::Gather(const Camera& camera, int64_t frame) {
    opaque_.clear();
    transparent_.clear();
    const Vec3 eye = camera.transform()->position();
    const Vec3 forward = camera.transform()->forward();
    for (const MeshRenderer* r : ComponentList<MeshRenderer>::All()) {
        if (!r->isActiveAndEnabled() || !r->mesh) continue;
        const MeshCache::GpuMesh* gpu = meshes_.Get(*r->mesh, frame);
        if (gpu == nullptr) continue;
        Item item{};
        item.renderer = r;
        item.gpu = gpu;
        item.model = r->transform()->LocalToWorldMatrix();
        const Material* own = r->material.get();
        item.color = own ? own->color : Color{};
        item.unlit = own && own->unlit;
        item.tint = own ? own->tint : 0;
        item.tintColor = item.color;
        item.emission = own ? own->emission : Color{0, 0, 0, 0};
        // A figure's body material acts on all its parts: hit flash and held glow.
        if (const auto* body = r->gameObject->GetComponentInParent<SkinnedMeshRenderer>();
            body && body->material) {
            item.tintColor = body->material->color;
            item.tint = body->material->tint;
            item.emission = body->material->emission;
            item.unlit = item.unlit || body->material->unlit;
        }
        Vec3 centre{item.model.m[12], item.model.m[13], item.model.m[14]};
        item.depth = Vec3::Dot(centre - eye, forward);
        if (item.color.a < 0.999f)
            transparent_.push_back(item);
        else
            opaque_.push_back(item);
    }
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Item& a, const Item& b) { return a.depth > b.depth; });
}

Mat4 WorldRenderer::LightViewProjection(const Camera& camera) const {
    // Shadows cover the ground around where the camera looks (its forward ray meets y = 0).
    Vec3 eye = camera.transform()->position();
    Vec3 fwd = camera.transform()->forward();
    Vec3 focus = eye + fwd * 12.0f;
    if (fwd.y < -0.05f) focus = eye + fwd * (-eye.y / fwd.y);
    Vec3 dir = RenderSettings::lightDirection.Normalized();
    Vec3 up = std::fabs(dir.y) > 0.95f ? Vec3::Forward() : Vec3::Up();
    Vec3 lightEye = focus - dir * 40.0f;
    Mat4 view = Mat4::LookAtView(lightEye, Quat::LookRotation(dir, up));
    return Ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1.0f, 90.0f) * view;
}

void WorldRenderer::DrawShadowMap(const Mat4& lightViewProj) {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, kShadowSize, kShadowSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    depth_.Use();
    glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, lightViewProj.m);
    for (const Item& item : opaque_) {
        if (!item.renderer->castShadow || item.unlit ||
            !InShadowMap(item.model, item.gpu->radius, lightViewProj))
            continue;
        glUniformMatrix4fv(uDepthModel_, 1, GL_FALSE, item.model.m);
        glBindVertexArray(item.gpu->vao);
        glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    }
    glBindVertexArray(0);
}

void WorldRenderer::Draw(const Camera& camera, int width, int height, int64_t frame) {
    GLint target = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    Gather(camera, frame);
    const Mat4 lightViewProj = LightViewProjection(camera);
    if (shadows_) DrawShadowMap(lightViewProj);

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Procedural meshes are closed but a few (quads, fins) are seen from both sides.
    glDisable(GL_CULL_FACE);

    const Mat4 viewProj = camera.ProjectionMatrix() * camera.ViewMatrix();
    const Vec3 eye = camera.transform()->position();
    lit_.Use();
    glUniformMatrix4fv(u_.viewProj, 1, GL_FALSE, viewProj.m);
    glUniformMatrix4fv(u_.lightViewProj, 1, GL_FALSE, lightViewProj.m);
    const Vec3 ld = RenderSettings::lightDirection.Normalized();
    glUniform3f(u_.lightDir, ld.x, ld.y, ld.z);
    const Color lc = RenderSettings::lightColor, amb = RenderSettings::ambient,
                fog = RenderSettings::fogColor;
    glUniform3f(u_.lightColor, lc.r, lc.g, lc.b);
    glUniform3f(u_.ambient, amb.r, amb.g, amb.b);
    glUniform3f(u_.fogColor, fog.r, fog.g, fog.b);
    glUniform2f(u_.fog, RenderSettings::fogStart, RenderSettings::fogEnd);
    glUniform3f(u_.eye, eye.x, eye.y, eye.z);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadows_ ? shadowTex_ : 0);
    glUniform1i(u_.shadowMap, 1);
    glUniform1f(u_.shadowTexel, shadows_ ? 1.0f / kShadowSize : 0.0f);

    // Most parts share their material values with the part drawn before: upload only what
    // changed (the program keeps uniform values between draws).
    const Item* sent = nullptr;
    GLuint boundVao = 0;
    auto drawItem = [&](const Item& item) {
        glUniformMatrix4fv(u_.model, 1, GL_FALSE, item.model.m);
        if (!sent || !Same(sent->color, item.color))
            glUniform4f(u_.color, item.color.r, item.color.g, item.color.b, item.color.a);
        if (!sent || !Same(sent->tintColor, item.tintColor))
            glUniform4f(u_.tintColor, item.tintColor.r, item.tintColor.g, item.tintColor.b, item.tintColor.a);
        if (!sent || sent->tint != item.tint) glUniform1f(u_.tint, item.tint);
        if (!sent || !Same(sent->emission, item.emission))
            glUniform4f(u_.emission, item.emission.r, item.emission.g, item.emission.b, item.emission.a);
        if (!sent || sent->unlit != item.unlit) glUniform1f(u_.unlit, item.unlit ? 1.0f : 0.0f);
        sent = &item;
        if (item.gpu->vao != boundVao) {
            boundVao = item.gpu->vao;
            glBindVertexArray(boundVao);
        }
        glDrawElements(GL_TRIANGLES, item.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
    };
    glDisable(GL_BLEND);
    for (const Item& item : opaque_) drawItem(item);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    for (const Item& item : transparent_) drawItem(item);
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    DrawParticles(camera, viewProj);
    glDepthMask(GL_TRUE);
    meshes_.Collect(frame);
}

void WorldRenderer::DrawParticles(const Camera& camera, const Mat4& viewProj) {
    particleVertices_.clear();
    const Vec3 right = camera.transform()->right(), up = camera.transform()->up();
    for (const ParticleSystem* ps : ComponentList<ParticleSystem>::All()) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty() || UiRenderer::DrawnWithUi(*ps)) continue;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            if (p.age >= p.life) continue;
            float h = p.size * 0.5f;
            float c = std::cos(p.spin) * h, s = std::sin(p.spin) * h;
            Vec3 ax = right * c + up * s, ay = up * c - right * s;
            Color col = p.color;
            col.a *= 1.0f - Clamp01((p.age / std::max(p.life, 1e-3f) - 0.7f) / 0.3f);  // fade out at the end
            const Vec3 corners[6] = {p.position - ax - ay, p.position + ax - ay, p.position + ax + ay,
                                     p.position - ax - ay, p.position + ax + ay, p.position - ax + ay};
            for (const Vec3& q : corners) {
                ParticleVertex& v = particleVertices_.emplace_back();
                v.pos[0] = q.x, v.pos[1] = q.y, v.pos[2] = q.z;
                v.color[0] = Byte(col.r), v.color[1] = Byte(col.g), v.color[2] = Byte(col.b),
                v.color[3] = Byte(col.a);
            }
        }
    }
    if (particleVertices_.empty()) return;
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    particles_.Use();
    glUniformMatrix4fv(uParticleViewProj_, 1, GL_FALSE, viewProj.m);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                 particleVertices_.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
    glBindVertexArray(0);
}
