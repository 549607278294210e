/*
 * Collects a frame's UI shapes, triangles, glyphs and pictures as vertices in screen pixels and
 * draws them with one shader in as few draw calls as the picture textures allow. Begin empties the
 * lists, the drawing methods append in painting order with the current clip and transform written
 * into each vertex, and End uploads everything and draws it run by run. Since clip, fill and kind
 * travel with the vertices, changing them does not end a run; only another picture texture does.
 * An opaque first rectangle over the whole screen becomes a clear instead of a quad.
 */
#include "platform/render/UiBatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {
// Pixels become clip coordinates with y upwards: on a screen 200 wide, x = 50 gives -0.5. The flat
// outputs need the same value at each corner of a primitive, which the methods below provide.
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec4 aShape;
layout(location = 3) in vec2 aFillUv;
layout(location = 4) in vec4 aFill;
layout(location = 5) in vec4 aColor;
layout(location = 6) in vec4 aColor2;
layout(location = 7) in vec4 aClip;
uniform vec2 uScreen;
// What a shape, glyph or picture keeps the same at its every corner goes through flat: no
// interpolation per pixel, which a software rasteriser pays for every input of every pixel.
out vec2 vLocal;
flat out vec4 vShape;
out vec2 vFillUv;
flat out vec4 vFill;
flat out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vClip;
void main() {
    vLocal = aLocal;
    vShape = aShape;
    vFillUv = aFillUv;
    vFill = aFill;
    vColor = aColor;
    vColor2 = aColor2;
    vClip = aClip;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The kind numbers must match the Kind values stored in shape[3]. The clip is compared with
// gl_FragCoord, so it is in framebuffer pixels and does not turn with a shape. Fill method 3
// sweeps clockwise from the top: amount 0.25 leaves the upper right quarter. For shapes d is the
// distance to the edge, negative inside, and coverage runs from 1 at d = -0.5 to 0 at 0.5. Kind 4
// keeps a band inside the edge: with a width of 4, d = -2 gives -2 (drawn) and d = -6 gives 2 (not
// drawn).
const char* kFragment = R"(#version 300 es
precision highp float;
in vec2 vLocal;
flat in vec4 vShape;
in vec2 vFillUv;
flat in vec4 vFill;
flat in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vClip;
uniform sampler2D uFont;
uniform sampler2D uImage;
out vec4 outColor;

bool Filled() {
    int method = int(vFill.x + 0.5);
    float amount = vFill.y;
    bool fromEnd = vFill.z > 0.5;
    if (method == 1) return (fromEnd ? 1.0 - vFillUv.x : vFillUv.x) <= amount;
    if (method == 2) return (fromEnd ? 1.0 - vFillUv.y : vFillUv.y) <= amount;
    if (method == 3) {
        vec2 d = vFillUv - 0.5;
        float a = atan(d.x, d.y);
        if (a < 0.0) a += 6.2831853;
        return a <= amount * 6.2831853;
    }
    return true;
}

float Box(vec2 p, vec2 h) {
    vec2 q = abs(p) - h;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0);
}

void main() {
    vec2 f = gl_FragCoord.xy;
    if (f.x < vClip.x || f.y < vClip.y || f.x > vClip.z || f.y > vClip.w) discard;
    if (!Filled()) discard;
    int kind = int(vShape.w + 0.5);
    vec4 c = vColor;
    if (kind == 6) {
        // A picture drawn off screen: premultiplied, tinted by the colour.
        vec4 t = texture(uImage, vLocal);
        c = vec4(t.rgb / max(t.a, 0.0001) * vColor.rgb, t.a * vColor.a);
    } else if (kind == 5) {
        // Signed distance in screen pixels, positive inside the glyph.
        float d = (texture(uFont, vLocal).r - 0.50196) * vFill.w;
        float inside = clamp(d + 0.5, 0.0, 1.0);
        float outline = vShape.z;
        if (outline > 0.0) {
            float outer = clamp(d + outline + 0.5, 0.0, 1.0);
            c = vec4(mix(vColor2.rgb, vColor.rgb, inside), mix(vColor2.a, vColor.a, inside) * outer);
        } else {
            c.a *= inside;
        }
    } else if (kind > 0) {
        vec2 h = vShape.xy;
        float d;
        if (kind == 1) {
            d = Box(vLocal, h);
        } else if (kind == 2) {
            float r = min(vShape.z, min(h.x, h.y));
            d = Box(vLocal, h - r) - r;
        } else {
            d = (length(vLocal / h) - 1.0) * min(h.x, h.y);
            if (kind == 4) d = abs(d + vShape.z * 0.5) - vShape.z * 0.5;
        }
        c.a *= clamp(0.5 - d, 0.0, 1.0);
    }
    if (c.a <= 0.002) discard;
    outColor = vec4(c.rgb * c.a, c.a);
}
)";
}  // namespace

bool UiBatch::Init() {
    if (!program_.Build("ui", kVertex, kFragment)) return false;
    uScreen_ = program_.Uniform("uScreen");
    uFont_ = program_.Uniform("uFont");
    uImage_ = program_.Uniform("uImage");
    // Both buffer sets get the same layout; the attribute numbers must match the locations in
    // kVertex.
    for (Buffers& b : buffers_) {
        CreateVertexArray(b.vao, b.vbo, b.ibo);
        VertexAttribute(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, pos));
        VertexAttribute(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, local));
        VertexAttribute(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, shape));
        VertexAttribute(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, fillUv));
        VertexAttribute(4, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, fill));
        // Colours are four bytes that GL scales to 0..1, so 255 arrives as 1.0; as floats they
        // would take four times the room.
        VertexAttribute(5, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offsetof(Vertex, color));
        VertexAttribute(6, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offsetof(Vertex, color2));
        VertexAttribute(7, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), offsetof(Vertex, clip));
    }
    glBindVertexArray(0);
    // Room for 1024 quads of 4 vertices and 6 indices. Clearing the vectors in Begin keeps their
    // capacity, so later frames seldom allocate.
    vertices_.reserve(4096);
    indices_.reserve(6144);
    runs_.reserve(64);
    return true;
}

void UiBatch::Begin(int width, int height, GLuint fontTexture) {
    width_ = width;
    height_ = height;
    font_ = fontTexture;
    vertices_.clear();
    indices_.clear();
    runs_.clear();
    runStart_ = 0;
    ResetClip();
    xf_ = {};
    clears_ = false;
}

void UiBatch::ResetClip() {
    // Runs from -1e6 to 1e6 on both axes, which covers the screen, so CoversScreen(clip_) holds
    // while no clip is set.
    clip_ = {-1e6f, -1e6f, 2e6f, 2e6f};
}

UiBatch::Affine UiBatch::Affine::RotationAbout(Vec2 pivot, float radians) {
    const float cs = std::cos(radians), sn = std::sin(radians);
    // Moves the pivot to the origin, turns, and moves it back, folded into one matrix. A quarter
    // turn about (10, 0) has the offset (10, -10) and takes (12, 0) to (10, 2).
    return {cs, -sn, sn, cs, pivot.x - cs * pivot.x + sn * pivot.y, pivot.y - sn * pivot.x - cs * pivot.y};
}

// The result applies this transform first and o after it; swapping the two gives a different
// result in general.
UiBatch::Affine UiBatch::Affine::Then(const Affine& o) const {
    return {o.a * a + o.b * c, o.a * b + o.b * d,          o.c * a + o.d * c,
            o.c * b + o.d * d, o.a * tx + o.b * ty + o.tx, o.c * tx + o.d * ty + o.ty};
}

void UiBatch::SetColor(uint8_t* out, Color c) {
    // Clamped first, since a value outside 0..1 would not fit a byte; the added 0.5 rounds to the
    // nearest, so 0.5 becomes 128.
    auto b = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    out[0] = b(c.r), out[1] = b(c.g), out[2] = b(c.b), out[3] = b(c.a);
}

void UiBatch::FillUv(Vertex& v, const UiFill& fill, Vec2 p) const {
    v.fill[0] = static_cast<float>(fill.method);
    v.fill[1] = fill.amount;
    v.fill[2] = fill.fromEnd ? 1.0f : 0.0f;
    v.fill[3] = 0;
    // An area without width or height counts as 1, which avoids dividing by zero. In an area at x
    // = 100 and 200 wide, p.x = 150 gives 0.25. Callers pass p before the transform, so the fill
    // turns with its shape.
    float w = fill.area.width != 0 ? fill.area.width : 1, h = fill.area.height != 0 ? fill.area.height : 1;
    v.fillUv[0] = (p.x - fill.area.x) / w;
    v.fillUv[1] = (p.y - fill.area.y) / h;
}

bool UiBatch::CoversScreen(Rect r) const {
    return r.x <= 0 && r.y <= 0 && r.x + r.width >= static_cast<float>(width_) &&
           r.y + r.height >= static_cast<float>(height_);
}

void UiBatch::Shape(Kind kind, Rect r, Color c, float radius, const UiFill& fill) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    // A rectangle's edge is half a pixel outside the outer pixels' centres: opaque throughout.
    if ((kind == SOLID || kind == RECT) && vertices_.empty() && !clears_ && fill.method == 0 && xf_.IsIdentity() &&
        CoversScreen(r) && CoversScreen(clip_)) {
        // Judged by the stored byte and not the float: an alpha of 0.999 rounds to 255 and counts
        // as opaque. If it is less, clears_ stays false and the rectangle goes on as a quad.
        SetColor(clearColor_, c);
        if (clearColor_[3] == 255) {
            clears_ = true;
            return;
        }
    }
    // One pixel of margin so the anti-aliased edge is not cut by the quad.
    const float m = kind == SOLID ? 0.0f : 1.0f;
    const Vec2 centre = r.Center();
    const float hx = r.width * 0.5f, hy = r.height * 0.5f;
    // Indices count from the start of the whole frame's vertices, so runs can share one vertex
    // buffer without an offset.
    auto base = static_cast<uint32_t>(vertices_.size());
    const Vec2 corners[4] = {{r.x - m, r.y - m},
                             {r.x + r.width + m, r.y - m},
                             {r.x + r.width + m, r.y + r.height + m},
                             {r.x - m, r.y + r.height + m}};
    for (const Vec2& p : corners) {
        Vertex& v = vertices_.emplace_back();
        const Vec2 q = xf_.Apply(p);
        v.pos[0] = q.x, v.pos[1] = q.y;
        // The position is transformed but the local one is not, so the shader measures distances
        // in the shape's own upright frame even when it is rotated. A 100 x 40 box with margin has
        // its first corner at (-51, -21).
        v.local[0] = p.x - centre.x, v.local[1] = p.y - centre.y;
        v.shape[0] = hx, v.shape[1] = hy, v.shape[2] = radius, v.shape[3] = static_cast<float>(kind);
        FillUv(v, fill, p);
        SetColor(v.color, c);
        SetColor(v.color2, {0, 0, 0, 0});
        v.clip[0] = clip_.x, v.clip[1] = clip_.y, v.clip[2] = clip_.x + clip_.width,
        v.clip[3] = clip_.y + clip_.height;
    }
    // Two triangles sharing a diagonal. End turns culling off, so their winding does not matter.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiBatch::Triangle(Vec2 a, Vec2 b, Vec2 c, Color col, const UiFill& fill) {
    if (col.a <= 0) return;
    auto base = static_cast<uint32_t>(vertices_.size());
    for (const Vec2& p : {a, b, c}) {
        Vertex& v = vertices_.emplace_back();
        const Vec2 q = xf_.Apply(p);
        v.pos[0] = q.x, v.pos[1] = q.y;
        v.local[0] = v.local[1] = 0;
        // Drawn as SOLID with no half size: the shader gets no distance to the edges and cannot
        // smooth them.
        v.shape[0] = v.shape[1] = v.shape[2] = 0, v.shape[3] = SOLID;
        FillUv(v, fill, p);
        SetColor(v.color, col);
        SetColor(v.color2, {0, 0, 0, 0});
        v.clip[0] = clip_.x, v.clip[1] = clip_.y, v.clip[2] = clip_.x + clip_.width,
        v.clip[3] = clip_.y + clip_.height;
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2});
}

// No margin is added here, so r and uv must already leave room around the letter for its soft edge
// and outline.
void UiBatch::Glyph(Rect r, Rect uv, Color c, Color outline, float outlinePx, float pxPerValue) {
    auto base = static_cast<uint32_t>(vertices_.size());
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const Vec2 uvs[4] = {
        {uv.x, uv.y}, {uv.x + uv.width, uv.y}, {uv.x + uv.width, uv.y + uv.height}, {uv.x, uv.y + uv.height}};
    for (int i = 0; i < 4; ++i) {
        Vertex& v = vertices_.emplace_back();
        const Vec2 q = xf_.Apply(corners[i]);
        v.pos[0] = q.x, v.pos[1] = q.y;
        v.local[0] = uvs[i].x, v.local[1] = uvs[i].y;
        v.shape[0] = v.shape[1] = 0, v.shape[2] = outlinePx, v.shape[3] = GLYPH;
        v.fillUv[0] = v.fillUv[1] = 0;
        // Method 0 means no fill, which frees the fourth slot for the scale from texture values to
        // pixels: at 8, a sample 0.0625 above the edge value lies half a pixel inside and is fully
        // covered.
        v.fill[0] = v.fill[1] = v.fill[2] = 0, v.fill[3] = pxPerValue;
        SetColor(v.color, c);
        SetColor(v.color2, outline);
        v.clip[0] = clip_.x, v.clip[1] = clip_.y, v.clip[2] = clip_.x + clip_.width,
        v.clip[3] = clip_.y + clip_.height;
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiBatch::Picture(Rect r, GLuint texture, Color tint) {
    if (texture == 0 || r.width <= 0 || r.height <= 0 || tint.a <= 0) return;
    // One picture texture per draw: a different one ends the run so far.
    if (texture != image_) {
        // Cut must come before image_ changes, as it records the old texture for the indices so
        // far. Shapes and text added after a picture join its run, since they do not sample
        // uImage.
        Cut();
        image_ = texture;
    }
    auto base = static_cast<uint32_t>(vertices_.size());
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    const Vec2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        Vertex& v = vertices_.emplace_back();
        const Vec2 q = xf_.Apply(corners[i]);
        v.pos[0] = q.x, v.pos[1] = q.y;
        v.local[0] = uvs[i].x, v.local[1] = uvs[i].y;
        v.shape[0] = v.shape[1] = v.shape[2] = 0, v.shape[3] = IMAGE;
        v.fillUv[0] = v.fillUv[1] = 0;
        v.fill[0] = v.fill[1] = v.fill[2] = v.fill[3] = 0;
        SetColor(v.color, tint);
        SetColor(v.color2, {0, 0, 0, 0});
        v.clip[0] = clip_.x, v.clip[1] = clip_.y, v.clip[2] = clip_.x + clip_.width,
        v.clip[3] = clip_.y + clip_.height;
    }
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void UiBatch::Cut() {
    const auto end = static_cast<uint32_t>(indices_.size());
    // Nothing is recorded when no indices came since the last cut, so no empty draws arise. With
    // runStart_ at 12 and 30 indices, the run is 12 and 18 long.
    if (end > runStart_) runs_.push_back({runStart_, end - runStart_, image_});
    runStart_ = end;
}

void UiBatch::End() {
    // Closes the last run, which no change of picture has ended.
    Cut();
    if (clears_) {
        // The colour the shader would have written: its bytes, as the framebuffer stores them.
        glClearColor(clearColor_[0] / 255.0f, clearColor_[1] / 255.0f, clearColor_[2] / 255.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    if (runs_.empty() || !program_.valid()) return;
    // Alternates between the two sets, so the upload does not write into buffers the GPU may still
    // be reading for the previous frame.
    Buffers& b = buffers_[frame_++ & 1];
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);  // premultiplied by the shader
    program_.Use();
    glUniform2f(uScreen_, static_cast<float>(width_), static_cast<float>(height_));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, font_);
    glUniform1i(uFont_, 0);
    glUniform1i(uImage_, 1);
    // The index buffer binding belongs to the vertex array, so this must be bound before the index
    // upload; the vertex buffer binding does not and is bound by hand.
    glBindVertexArray(b.vao);
    const auto vertexBytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
    const auto indexBytes = static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t));
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    UploadGrowing(GL_ARRAY_BUFFER, vertexBytes, vertices_.data(), b.vboBytes);
    UploadGrowing(GL_ELEMENT_ARRAY_BUFFER, indexBytes, indices_.data(), b.iboBytes);
    // The loop binds pictures on unit 1, leaving the font on unit 0 for the whole batch.
    glActiveTexture(GL_TEXTURE1);
    GLuint bound = 0;
    for (size_t i = 0; i < runs_.size(); ++i) {
        const Run& run = runs_[i];
        // The first run always binds: its image may be 0, which equals the initial value of bound,
        // and unit 1 could still hold another texture.
        if (i == 0 || run.image != bound) glBindTexture(GL_TEXTURE_2D, bound = run.image);
        // GL takes the start as a byte offset dressed as a pointer: index 12 lies at byte 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<uintptr_t>(run.firstIndex) * sizeof(uint32_t)));
    }
    // Back to unit 0, because code such as PortraitCache::Prepare binds textures without choosing
    // a unit.
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
}
