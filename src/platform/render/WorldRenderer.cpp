/*
 * Draws one frame of the world in two passes over the same batches: depth from the light into a
 * shadow map, then colour from the camera, with particles blended last. Each frame a plan is
 * rebuilt first, and its batches name shapes and ranges of slots. Shape geometry is uploaded once
 * per id and kept until the plan drops it, while the slot texture is refilled every frame. Both
 * passes look shapes up without creating them, so the uploads must come first. Texture units, the
 * depth mask and the program in use carry over from step to step, so the order of the GL calls
 * matters.
 */
#include "platform/render/WorldRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/Camera.h"
#include "engine/ComponentList.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Mesh.h"
#include "engine/MeshRenderer.h"
#include "engine/ParticleSystem.h"
#include "platform/render/UiRenderer.h"

namespace {

// The slot texture: four RGBA32F texels per part (three matrix rows, the packed material), 64
// parts per row. Kept in step with DrawPlan::Slot.
static_assert(DrawPlan::kTexelsPerSlot == 4 && DrawPlan::kSlotsPerRow == 64);
// The shaders test these flags as the literals 1u and 2u, so a changed value must be changed in
// the shader text as well.
static_assert(DrawPlan::kUnlit == 1 && DrawPlan::kCastsShadow == 2);
// Finds a part's texels from the batch, the copy and the part number. With uBatch = (128, 3), copy
// 2 and part 1 give slot 128 + 2 * 3 + 1 = 135, which is column 7 of row 2, so its texels start at
// (28, 2). Slots hold matrix rows while mat4 takes columns, hence the transposed order in
// SlotModel. The flags are the low 8 bits of the fourth texel's w.
#define RUMBLOX_SLOT_FETCH \
    "uniform highp sampler2D uSlots;\n" \
    "uniform ivec2 uBatch;  // first slot, slots per copy\n" \
    "ivec2 SlotTexel(float part) {\n" \
    "    int slot = uBatch.x + gl_InstanceID * uBatch.y + int(part + 0.5);\n" \
    "    return ivec2((slot % 64) * 4, slot / 64);\n" \
    "}\n" \
    "uint SlotFlags(ivec2 at) { return uint(texelFetch(uSlots, at + ivec2(3, 0), 0).w) & 255u; }\n" \
    "vec4 SlotValue(ivec2 at, int texel) { return texelFetch(uSlots, at + ivec2(texel, 0), 0); }\n" \
    "mat4 SlotModel(ivec2 at) {\n" \
    "    vec4 r0 = SlotValue(at, 0), r1 = SlotValue(at, 1), r2 = SlotValue(at, 2);\n" \
    "    return mat4(r0.x, r1.x, r2.x, 0.0, r0.y, r1.y, r2.y, 0.0, r0.z, r1.z, r2.z, 0.0, r0.w, r1.w, r2.w, 1.0);\n" \
    "}\n"

// The locations must match the attributes set in Upload and, for particles, in Init. Packed values
// use 24 bits, which a 32-bit float holds exactly: alpha 255, amount 128 and flags 1 are stored as
// 255 * 65536 + 128 * 256 + 1 = 16744449. The particle branch returns before any slot is read, as
// particles have none.
const char* kLitVertex = "#version 300 es\n"
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 1) in vec3 aNormal;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "layout(location = 3) in float aPart;\n"
    "uniform mat4 uViewProj;\n"
    "uniform bool uParticles;\n"
    RUMBLOX_SLOT_FETCH R"(
// Three 8-bit values packed in a float's whole number, the first in the high bits.
vec3 Unpack(float whole) {
    uint v = uint(whole);
    return vec3(float(v >> 16u), float((v >> 8u) & 255u), float(v & 255u)) / 255.0;
}
// Every input costs a software rasteriser setup work and memory for each triangle it bins (the
// frame's triangles, tens of thousands on a full board, are held until drawn). The body colour's
// mix is linear, so mixing at the corners and interpolating gives what mixing each pixel did; the
// point's place in the shadow map is found per pixel from its place in the world, which the fog
// needs anyway.
out vec3 vNormal;
out vec4 vColor;
// A part's glow (rgb) and whether it is unlit (a) are the same at its every vertex.
flat out vec4 vEmission;
out vec3 vWorld;
void main() {
    if (uParticles) {
        // A particle's corner: already in the world, its colour as it comes, unlit. One
        // program for both keeps a second one's compiled code and state out of memory.
        vWorld = aPos;
        vNormal = vec3(0.0, 1.0, 0.0);
        vColor = aColor;
        vEmission = vec4(0.0, 0.0, 0.0, 1.0);
        gl_Position = uViewProj * vec4(aPos, 1.0);
        return;
    }
    ivec2 at = SlotTexel(aPart);
    mat4 model = SlotModel(at);
    vec4 world = model * vec4(aPos, 1.0);
    vWorld = world.xyz;
    // The inverse transpose up to its scale (the cofactors; the fragment shader normalises):
    // normals stay perpendicular under non-uniform scale, at three cross products a vertex.
    vec3 c0 = model[0].xyz, c1 = model[1].xyz, c2 = model[2].xyz;
    vec3 x12 = cross(c1, c2);
    float side = dot(c0, x12) < 0.0 ? -1.0 : 1.0;  // a mirrored part keeps its normals outwards
    vNormal = side * (mat3(x12, cross(c2, c0), cross(c0, c1)) * aNormal);
    vec4 material = SlotValue(at, 3);
    vec3 rest = Unpack(material.w);  // colour alpha, body colour amount, flags
    vColor = aColor * vec4(Unpack(material.x), rest.x);
    vColor.rgb = mix(vColor.rgb, Unpack(material.y), rest.y);
    vEmission = vec4(Unpack(material.z), float(uint(material.w) & 1u));
    gl_Position = uViewProj * world;
}
)";

// The depth bias grows from 0.0015 on a face square to the light to nearly 0.0045 on a grazing
// one, where one shadow texel spans more depth and the surface would otherwise shade itself.
// Points outside the map count as fully lit, and so does everything when uShadowTexel is 0. Fog is
// linear: with uFog = (20, 60), a point 30 away is a quarter fog.
const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec4 vColor;
flat in vec4 vEmission;
in vec3 vWorld;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uFogColor;
uniform vec2 uFog;
uniform vec3 uEye;
uniform mat4 uLightViewProj;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
out vec4 outColor;

// The share of the sun reaching this point, soft at the edges. Each fetch of a depth-compare
// map with linear filtering is already a 2x2 comparison blended by where the point falls
// between texels; four of them half a texel apart blend a 3x3 block with a flat middle and
// ramps at its edges. Nine fetches a texel apart would widen the edge by one texel at twice
// the cost, and on a software rasteriser the fetches are most of a frame's pixel work.
float Lightness(float ndl) {
    vec4 light = uLightViewProj * vec4(vWorld, 1.0);
    vec3 s = light.xyz / light.w * 0.5 + 0.5;
    if (s.x <= 0.0 || s.x >= 1.0 || s.y <= 0.0 || s.y >= 1.0 || s.z >= 1.0 || uShadowTexel <= 0.0) return 1.0;
    float depth = s.z - (0.0015 + 0.003 * (1.0 - ndl));
    float h = 0.5 * uShadowTexel;
    return 0.25 * (texture(uShadowMap, vec3(s.x - h, s.y - h, depth)) +
                   texture(uShadowMap, vec3(s.x + h, s.y - h, depth)) +
                   texture(uShadowMap, vec3(s.x - h, s.y + h, depth)) +
                   texture(uShadowMap, vec3(s.x + h, s.y + h, depth)));
}

void main() {
    vec4 base = vColor;
    vec3 rgb;
    if (vEmission.a > 0.5) {
        rgb = base.rgb;
    } else {
        vec3 n = normalize(vNormal);
        float ndl = max(dot(n, -uLightDir), 0.0);
        // Sky from above, a little bounce from the ground: low-poly faces stay readable in shade.
        float sky = 0.75 + 0.25 * n.y;
        // A face turned from the sun gets none of it, shadowed or not: no lookup there.
        vec3 light = uAmbient * sky;
        if (ndl > 0.0) light += uLightColor * ndl * Lightness(ndl);
        rgb = base.rgb * light;
    }
    rgb += vEmission.rgb;  // already times its strength
    float dist = length(vWorld - uEye);
    float fog = clamp((dist - uFog.x) / max(uFog.y - uFog.x, 0.001), 0.0, 1.0);
    rgb = mix(rgb, uFogColor, fog);
    outColor = vec4(rgb, base.a);
}
)";

// Folding works because all three corners of a triangle land on the same point, leaving no area to
// fill. The test is per part, so one instanced draw can mix parts that cast a shadow with parts
// that don't.
const char* kDepthVertex = "#version 300 es\n"
    "layout(location = 0) in vec3 aPos;\n"
    "layout(location = 3) in float aPart;\n"
    "uniform mat4 uViewProj;\n"
    RUMBLOX_SLOT_FETCH R"(
void main() {
    ivec2 at = SlotTexel(aPart);
    // A part that casts no shadow this frame folds to a point outside the map.
    if ((SlotFlags(at) & 2u) == 0u) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        return;
    }
    gl_Position = uViewProj * SlotModel(at) * vec4(aPos, 1.0);
}
)";

// The colour goes nowhere, as the shadow framebuffer has its draw buffer set to none; the pass
// leaves only depth.
const char* kDepthFragment = R"(#version 300 es
precision mediump float;
out vec4 outColor;
void main() { outColor = vec4(1.0); }
)";

// Rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes 255.5, cut to 255.
// The clamp comes first because converting a float outside the byte's range is undefined.
uint8_t Byte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}
}  // namespace

// The GL context that made these objects must still be current here.
WorldRenderer::~WorldRenderer() {
    for (auto& [id, gpu] : gpu_) {
        glDeleteBuffers(1, &gpu.vbo);
        glDeleteBuffers(1, &gpu.ibo);
        glDeleteVertexArrays(1, &gpu.vao);
    }
    if (slotTex_) glDeleteTextures(1, &slotTex_);
}

// Needs a current GL context. Only a program that fails to build makes this return false; a shadow
// framebuffer that can't be completed is logged and drawing goes on without it. Framebuffer 0 is
// left bound.
bool WorldRenderer::Init(int shadowSize) {
    shadowSize_ = shadowSize;
    if (!lit_.Build("lit", kLitVertex, kLitFragment) ||
        !depth_.Build("shadow", kDepthVertex, kDepthFragment))
        return false;
    u_.viewProj = lit_.Uniform("uViewProj");
    u_.batch = lit_.Uniform("uBatch");
    u_.slots = lit_.Uniform("uSlots");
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
    uDepthBatch_ = depth_.Uniform("uBatch");
    uDepthSlots_ = depth_.Uniform("uSlots");
    u_.particles = lit_.Uniform("uParticles");
    // Texture units never change: unit 1 the shadow map, unit 2 the slots.
    lit_.Use();
    // glUniform writes to the program in use, so each Use must come before its sampler settings.
    // The values stay with the program, so Draw need not set them again.
    glUniform1i(u_.shadowMap, 1);
    glUniform1i(u_.slots, 2);
    depth_.Use();
    glUniform1i(uDepthSlots_, 2);

    glGenTextures(1, &slotTex_);
    glBindTexture(GL_TEXTURE_2D, slotTex_);
    // Float texels are read one by one (texelFetch): no filtering, no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    glGenTextures(1, &shadowTex_);
    glBindTexture(GL_TEXTURE_2D, shadowTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                 GL_UNSIGNED_SHORT, nullptr);
    // Linear filtering of a depth texture is only allowed in ES 3.0 together with the compare mode
    // set below; without that mode the texture would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex_, 0);
    // The framebuffer has depth but no colour attachment, so drawing and reading of colour are
    // both turned off.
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
    VertexAttribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), 0);
    // Locations 0 and 2 are the lit shader's aPos and aColor. The colour is normalised, so byte
    // 255 arrives as 1.0, the reverse of Byte.
    VertexAttribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ParticleVertex), offsetof(ParticleVertex, color));
    glBindVertexArray(0);
    return true;
}

// Joins the meshes of a shape into one vertex and one index buffer, so that a whole figure takes a
// single draw. Later calls with the same id return the stored entry, so changes to a mesh under
// that id don't reach the GPU. The reference stays valid while other shapes are added, as
// unordered_map doesn't move its elements.
const WorldRenderer::GpuShape& WorldRenderer::Upload(uint32_t id) {
    GpuShape& gpu = gpu_[id];
    if (gpu.vao != 0) return gpu;
    const DrawPlan::Shape& shape = plan_.shape(id);
    vertexScratch_.clear();
    indexScratch_.clear();
    for (size_t part = 0; part < shape.parts.size(); ++part) {
        const Mesh& mesh = *shape.parts[part];
        // Each mesh counts its indices from 0, so they are shifted by the vertices already
        // gathered: after a first part of 24 vertices, index 5 of the second becomes 29.
        const auto base = static_cast<uint32_t>(vertexScratch_.size());
        for (size_t i = 0; i < mesh.positions.size(); ++i) {
            ShapeVertex& v = vertexScratch_.emplace_back();
            const Vec3& p = mesh.positions[i];
            // A mesh may have fewer normals or colours than positions; the vertices left over get
            // an upward normal and the default colour.
            const Vec3 n = i < mesh.normals.size() ? mesh.normals[i] : Vec3::Up();
            const Color c = i < mesh.colors.size() ? mesh.colors[i] : Color{};
            v.position[0] = p.x, v.position[1] = p.y, v.position[2] = p.z;
            v.normal[0] = n.x, v.normal[1] = n.y, v.normal[2] = n.z;
            v.color[0] = Byte(c.r), v.color[1] = Byte(c.g), v.color[2] = Byte(c.b), v.color[3] = Byte(c.a);
            v.part = static_cast<float>(part);
        }
        // Indices past the vertex list would read out of bounds on some drivers: clamp them.
        const auto last = static_cast<uint32_t>(mesh.positions.size() - 1);
        // With base 24 and last 7, a stray index 9 becomes 24 + 7 = 31, which also keeps it out of
        // the next part's vertices.
        for (uint32_t idx : mesh.indices) indexScratch_.push_back(base + std::min(idx, last));
    }
    // The buffer and attribute calls below name no object, so they rely on the new vertex array
    // and both buffers being left bound here.
    CreateVertexArray(gpu.vao, gpu.vbo, gpu.ibo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexScratch_.size() * sizeof(ShapeVertex)),
                 vertexScratch_.data(), GL_STATIC_DRAW);
    VertexAttribute(0, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), offsetof(ShapeVertex, position));
    VertexAttribute(1, 3, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), offsetof(ShapeVertex, normal));
    VertexAttribute(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ShapeVertex), offsetof(ShapeVertex, color));
    VertexAttribute(3, 1, GL_FLOAT, GL_FALSE, sizeof(ShapeVertex), offsetof(ShapeVertex, part));
    // Low-poly shapes fit 16-bit indices: half the index memory.
    if (vertexScratch_.size() <= 0xffff) {
        // With at most 65535 vertices the highest index is 65534, so narrowing loses nothing and
        // 0xffff, the restart index for 16-bit indices, never appears.
        shortScratch_.assign(indexScratch_.begin(), indexScratch_.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(shortScratch_.size() * sizeof(uint16_t)),
                     shortScratch_.data(), GL_STATIC_DRAW);
        gpu.indexType = GL_UNSIGNED_SHORT;
    } else {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexScratch_.size() * sizeof(uint32_t)),
                     indexScratch_.data(), GL_STATIC_DRAW);
        gpu.indexType = GL_UNSIGNED_INT;
    }
    glBindVertexArray(0);
    gpu.indexCount = static_cast<GLsizei>(indexScratch_.size());
    return gpu;
}

// Sends the plan's slots as whole texture rows. The row count rounds down, so the list has to be
// filled up to a multiple of 64 for its last slots to arrive. The texture stays bound to unit 2,
// where both programs read it.
void WorldRenderer::UploadSlots() {
    const auto& slots = plan_.slots();
    const int rows = static_cast<int>(slots.size() / DrawPlan::kSlotsPerRow);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, slotTex_);
    if (rows == 0) return;
    constexpr int kWidth = DrawPlan::kSlotsPerRow * DrawPlan::kTexelsPerSlot;
    // Storage at least doubles when it grows and never shrinks: from 4 rows, a need for 5
    // allocates 8, and a need for 10 allocates 10. New storage loses the old texels, which is fine
    // because every row in use is written just below.
    if (rows > slotRows_) {
        slotRows_ = std::max(rows, slotRows_ * 2);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, slotRows_, 0, GL_RGBA, GL_FLOAT, nullptr);
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kWidth, rows, GL_RGBA, GL_FLOAT, slots.data());
}

// Expects the shapes and slots of this frame to be uploaded already. It leaves its own framebuffer
// and viewport set, and Draw puts back the caller's.
void WorldRenderer::DrawShadowMap() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    depth_.Use();
    glUniformMatrix4fv(uDepthViewProj_, 1, GL_FALSE, plan_.lightViewProj().m);
    for (const DrawPlan::Batch& b : plan_.batches()) {
        // This skips batches without any caster to draw; inside the others the vertex shader drops
        // single parts by their flag.
        if (!b.castsShadow) continue;
        const GpuShape& gpu = gpu_.at(b.shape);
        glUniform2i(uDepthBatch_, static_cast<GLint>(b.firstSlot), static_cast<GLint>(b.stride));
        glBindVertexArray(gpu.vao);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, gpu.indexType, nullptr,
                                static_cast<GLsizei>(b.instances));
    }
    glBindVertexArray(0);
}

// The framebuffer bound on entry is the one drawn into. Blending may still be on at return, and
// the depth test is left enabled, so whatever draws next must set its own state.
void WorldRenderer::Draw(const Camera& camera, int width, int height, int64_t frame) {
    GLint target = 0;
    // Read before anything else, since the shadow pass binds another framebuffer.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &target);
    plan_.Build(camera, frame);
    // Dropped shapes go before the uploads, because Upload would take a leftover entry under the
    // same id as current. An id may be absent here if its shape was never uploaded.
    for (uint32_t id : plan_.dropped()) {
        auto it = gpu_.find(id);
        if (it == gpu_.end()) continue;
        glDeleteBuffers(1, &it->second.vbo);
        glDeleteBuffers(1, &it->second.ibo);
        glDeleteVertexArrays(1, &it->second.vao);
        gpu_.erase(it);
    }
    for (const DrawPlan::Batch& b : plan_.batches()) Upload(b.shape);
    UploadSlots();
    if (shadows_) DrawShadowMap();

    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
    glViewport(0, 0, width, height);
    const Color bg = camera.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    // glClear obeys the depth mask, so writing must be on before the clear or old depths would
    // stay.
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
    glUniformMatrix4fv(u_.lightViewProj, 1, GL_FALSE, plan_.lightViewProj().m);
    // The shader uses the direction as it comes and negates it to point at the light, so it must
    // have unit length and run from the light to the scene.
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
    // At 1024 texels this is 1/1024 of the map's width. Zero tells the shader to skip the lookup,
    // as no map is bound then.
    glUniform1f(u_.shadowTexel, shadows_ ? 1.0f / static_cast<float>(shadowSize_) : 0.0f);

    // Switches once and never back within the loop, so the plan must list opaque batches before
    // transparent ones; an opaque batch coming later would be blended and leave no depth.
    bool blending = false;
    glDisable(GL_BLEND);
    for (const DrawPlan::Batch& b : plan_.batches()) {
        if (b.transparent && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            // Transparent surfaces are still tested against the opaque depth, but they don't write
            // their own, so one doesn't cut out another drawn after it.
            glDepthMask(GL_FALSE);
        }
        const GpuShape& gpu = gpu_.at(b.shape);
        glUniform2i(u_.batch, static_cast<GLint>(b.firstSlot), static_cast<GLint>(b.stride));
        glBindVertexArray(gpu.vao);
        glDrawElementsInstanced(GL_TRIANGLES, gpu.indexCount, gpu.indexType, nullptr,
                                static_cast<GLsizei>(b.instances));
    }
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE1);
    // Unbound so that the next shadow pass doesn't draw into a texture that is also bound for
    // sampling.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);

    DrawParticles(camera);
    // The next frame's shadow pass clears its depth without setting the mask, so it must be on
    // again by then.
    glDepthMask(GL_TRUE);
}

// Builds two camera-facing triangles per live particle on the CPU, already in world space, and
// draws them all in one call. They are not sorted by depth, so overlapping ones blend in list
// order.
void WorldRenderer::DrawParticles(const Camera& camera) {
    particleVertices_.clear();
    const Vec3 right = camera.transform()->right(), up = camera.transform()->up();
    for (const ParticleSystem* ps : ComponentList<ParticleSystem>::All()) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty() || UiRenderer::DrawnWithUi(*ps)) continue;
        for (const ParticleSystem::Particle& p : ps->particles()) {
            if (p.age >= p.life) continue;
            float h = p.size * 0.5f;
            // The half size is folded into the sine and cosine, so ax and ay come out as the
            // turned half-edges. At spin 0 they are right * h and up * h; a quarter turn makes
            // them up * h and -right * h.
            float c = std::cos(p.spin) * h, s = std::sin(p.spin) * h;
            Vec3 ax = right * c + up * s, ay = up * c - right * s;
            Color col = p.color;
            // Alpha holds for the first 70% of life, then falls evenly to nothing: at age 1.7 of
            // 2, (0.85 - 0.7) / 0.3 = 0.5, so half is left. The floor keeps a tiny life from
            // blowing up the division.
            col.a *= 1.0f - Clamp01((p.age / std::max(p.life, 1e-3f) - 0.7f) / 0.3f);  // fade out at the end
            // Both triangles share the diagonal from -ax - ay to +ax + ay; its two corners are
            // repeated because there is no index buffer.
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
    // The lit program is still in use from the pass before, with the camera's matrix.
    glUniform1i(u_.particles, 1);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo_);
    UploadGrowing(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVertices_.size() * sizeof(ParticleVertex)),
                  particleVertices_.data(), particleBytes_);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVertices_.size()));
    // The value stays in the program, so without this reset the next frame's meshes would take the
    // particle branch and be drawn without their matrices and materials.
    glUniform1i(u_.particles, 0);
    glBindVertexArray(0);
}
