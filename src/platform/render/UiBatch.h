#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "platform/render/Gl.h"
#include "platform/render/ShaderProgram.h"

// How much of an image shows (health bars, timers).
struct UiFill {
    int method = 0;  // 0 none, 1 horizontal, 2 vertical, 3 radial from the top, clockwise
    float amount = 1;
    bool fromEnd = false;
    Rect area;  // the image's rectangle the fill runs over, pixels
};

// Every 2D thing of a frame (panels, shapes, glyphs) in one vertex stream, uploaded once at the
// frame's end, and one draw call per run of the same picture texture. Shapes are drawn as quads
// whose fragment shader evaluates the shape's distance field, so corners and circles stay
// smooth at any size.
class UiBatch {
public:
    enum Kind : int { SOLID = 0, RECT = 1, ROUND_RECT = 2, ELLIPSE = 3, RING = 4, GLYPH = 5, IMAGE = 6 };
    struct Vertex {
        float pos[2];
        float local[2];  // shapes: pixels from the shape centre; glyphs: atlas uv
        float shape[4];  // half width, half height, radius/thickness/outline (px), kind
        float fillUv[2];
        float fill[4];  // method, amount, from end, glyph: pixels per atlas value
        uint8_t color[4];
        uint8_t color2[4];  // glyph outline
        float clip[4];      // pixels: x0, y0, x1, y1
    };

    bool Init();
    void Begin(int width, int height, GLuint fontTexture);
    void SetClip(Rect clip) { clip_ = clip; }
    void ResetClip();
    // Rotations of UI elements (dial arrows, spinning icons): every vertex position goes through
    // this map; shapes keep their distance fields in their own unrotated frame.
    struct Affine {
        float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + b y + tx, y' = c x + d y + ty
        static Affine RotationAbout(Vec2 pivot, float radians);
        Affine Then(const Affine& outer) const;  // this map, then `outer`
        bool IsIdentity() const { return a == 1 && b == 0 && c == 0 && d == 1 && tx == 0 && ty == 0; }
        Vec2 Apply(Vec2 p) const { return {a * p.x + b * p.y + tx, c * p.x + d * p.y + ty}; }
    };
    void SetTransform(const Affine& xf) { xf_ = xf; }

    // A shape filling `r`; `radius` is the corner radius (ROUND_RECT) or ring thickness (RING).
    void Shape(Kind kind, Rect r, Color c, float radius = 0, const UiFill& fill = {});
    // A flat triangle (sprite triangles and star points).
    void Triangle(Vec2 a, Vec2 b, Vec2 c, Color col, const UiFill& fill = {});
    // One glyph quad; `pxPerValue` converts an atlas value step into screen pixels.
    void Glyph(Rect r, Rect uv, Color c, Color outline, float outlinePx, float pxPerValue);
    // A texture (a picture drawn off screen, premultiplied) over `r`, tinted.
    void Picture(Rect r, GLuint texture, Color tint);
    void End();

private:
    // Ends the run of indices drawn with the current picture texture.
    void Cut();
    void FillUv(Vertex& v, const UiFill& fill, Vec2 p) const;
    bool CoversScreen(Rect r) const;  // every pixel of the screen inside r
    static void SetColor(uint8_t* out, Color c);
    ShaderProgram program_;
    // Two sets of buffers used on alternate frames: a frame's copy never has to wait for the
    // GPU to finish reading the previous frame's.
    struct Buffers {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizeiptr vboBytes = 0, iboBytes = 0;
    };
    Buffers buffers_[2];
    int frame_ = 0;
    struct Run {
        uint32_t firstIndex, indexCount;
        GLuint image;
    };
    std::vector<Run> runs_;
    uint32_t runStart_ = 0;
    GLint uScreen_ = -1, uFont_ = -1, uImage_ = -1;
    std::vector<Vertex> vertices_;
    std::vector<uint32_t> indices_;
    Rect clip_;
    Affine xf_;
    int width_ = 0, height_ = 0;
    GLuint font_ = 0;
    GLuint image_ = 0;
    // An opaque plain shape over the whole screen drawn first (a loading backdrop) hides all
    // beneath it: it becomes a clear of the screen to its colour, not a screenful of shading.
    bool clears_ = false;
    uint8_t clearColor_[4] = {0, 0, 0, 0};
};
