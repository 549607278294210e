#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Math.h"
#include "engine/ui/Sprite.h"
#include "platform/render/FontAtlas.h"
#include "platform/render/PortraitCache.h"
#include "platform/render/UiBatch.h"

class Camera;
class Canvas;
class GameObject;
class Graphic;
class Image;
class ParticleSystem;
class Text;

// The 2D pass: screen-space canvases in the engine's draw order, and the graphics of
// world-space canvases (labels and bars over units) projected through the camera.
class UiRenderer {
public:
    // The font atlas baked at build time: its PNG and metrics (either may be empty: no text).
    bool Init(std::string_view fontAtlas, std::string_view fontMetrics);
    void Draw(const Camera* camera, int width, int height);
    const FontAtlas& font() const { return font_; }
    // Particle systems under a screen-space canvas belong to the 2D pass, not the 3D one.
    static bool DrawnWithUi(const ParticleSystem& ps);

private:
    struct Line {
        size_t begin, end;  // byte range in the text
        float width;        // at the bake size
    };
    void DrawWorldCanvases(const Camera& camera, int height);
    void DrawGraphic(Graphic* g, Rect r, float pxPerUnit, float alpha);
    void DrawImage(const Image& image, Rect r, Color color);
    void DrawShapes(const std::vector<SpriteShape>& shapes, Rect r, Color color, const UiFill& fill);
    void DrawText(const Text& text, Rect r, float pxPerUnit, Color color);
    // Greedy word wrap at `maxWidth` (bake-size pixels); returns the widest line.
    float Wrap(std::string_view s, float maxWidth);
    Rect ClipFor(const Graphic* g) const;
    static UiBatch::Affine RotationFor(const Graphic* g);
    float AlphaOf(const Graphic* g) const;
    void DrawCanvasParticles();

    FontAtlas font_;
    PortraitCache portraits_;
    UiBatch batch_;
    std::vector<Graphic*> drawList_;
    std::vector<Graphic*> worldList_;  // one world-space canvas's graphics
    struct WorldItem {
        Graphic* graphic;
        float depth;
        Rect rect;
        float pxPerUnit;
        size_t order;
    };
    std::vector<WorldItem> worldItems_;
    std::vector<Line> lines_;
    struct Layout {
        std::string text;
        float askedPx = -1, width = -1, height = -1;
        bool shrinkToFit = false;
        float sizePx = 0;  // after shrinking to fit
        std::vector<Line> lines;
        int64_t lastFrame = 0;
    };
    static constexpr int64_t kLayoutKeepFrames = 300;
    using Layouts = std::unordered_map<const Text*, Layout>;
    Layout& LayoutFor(const Text& text);
    Layouts layouts_;
    std::vector<const GameObject*> scrollObjects_;  // this frame's, active
    bool anyPressed_ = false;                       // some button is held this frame
    bool anyRotated_ = false;                       // some element on screen is turned
    bool anyFading_ = false;                        // some group on screen has an alpha other than 1
    // Entries of texts gone quiet, kept with their storage for the next text that shows: a
    // pooled label coming back after a rest costs no allocation.
    std::vector<Layouts::node_type> spareLayouts_;
    int64_t frame_ = 0;
};
