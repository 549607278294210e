/*
 * Turns the UI's images, texts and canvas particles into shapes, glyphs and pictures and hands
 * them to a single UiBatch. Draw first gathers the frame's shared facts (clipping scroll views,
 * held buttons, turns, fades), which ClipFor, AlphaOf and DrawGraphic then rely on, so it must run
 * those scans before anything is drawn. World-space canvases go in first, then the screen graphics
 * in list order, then particles, so later items lie on top. Each graphic passes through
 * DrawGraphic to DrawImage or DrawText. Text layouts are cached across frames by the Text's
 * address and recomputed only when their inputs change.
 */
#include "platform/render/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Camera.h"
#include "engine/ComponentList.h"
#include "engine/Debug.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ParticleSystem.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiFind.h"

namespace {
// Applied about the button's centre, so a 100 pixel wide button shrinks to 94 and loses 3 pixels
// on each side.
constexpr float kPressedScale = 0.94f;
constexpr float kPressedShade = 0.82f;

// Alpha is multiplied like the other channels, so a half-transparent tint over a half-transparent
// shape gives 0.25.
Color Times(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Rectangles that don't meet give zero size, never a negative one: spans 0..10 and 20..30 yield x0
// = 20, x1 = 10 and width 0.
Rect Intersect(Rect a, Rect b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The point `c` stays where it is. Passing a button's centre for a child's rectangle therefore
// moves the child towards that centre as well as shrinking it.
Rect ScaleAbout(Rect r, Vec2 c, float s) {
    return {c.x + (r.x - c.x) * s, c.y + (r.y - c.y) * s, r.width * s, r.height * s};
}

// Both characters are one byte long in UTF-8. Wrap depends on this when it resumes at `lastBreak +
// 1`, so a wider space added here would need a different step there.
bool IsBreak(uint32_t cp) {
    return cp == ' ' || cp == '\t';
}
}  // namespace

// Only a failing batch makes this return false. DrawText checks the font's validity itself. The
// reserved sizes are starting capacities, not limits.
bool UiRenderer::Init(std::string_view fontAtlas, std::string_view fontMetrics) {
    if (!batch_.Init()) return false;
    font_.Load(fontAtlas, fontMetrics);  // without a font the UI still draws its shapes
    drawList_.reserve(512);
    lines_.reserve(16);
    return true;
}

// The walk starts at the parent, so a scroll view's own graphic is not cut by its own rectangle.
// Nested scroll views narrow the clip one after another, and the huge starting rectangle stands
// for no clip. Needs the `scrollObjects_` that Draw collected this frame.
Rect UiRenderer::ClipFor(const Graphic* g) const {
    Rect clip{-1e6f, -1e6f, 2e6f, 2e6f};
    if (scrollObjects_.empty()) return clip;  // nothing on screen clips
    for (const Transform* t = g->transform()->parent(); t != nullptr; t = t->parent()) {
        if (std::find(scrollObjects_.begin(), scrollObjects_.end(), t->gameObject) == scrollObjects_.end())
            continue;
        if (const auto* rt = UiFind::Get<RectTransform>(t->gameObject))
            clip = Intersect(clip, rt->ScreenRect());
    }
    return clip;
}

void UiRenderer::Draw(const Camera* camera, int width, int height) {
    // Layouts of texts not drawn for a while (closed popups, despawned labels) go.
    if (++frame_ % kLayoutKeepFrames == 0)
        for (auto it = layouts_.begin(); it != layouts_.end();) {
            // Taken before the extraction, which invalidates `it`.
            const auto next = std::next(it);
            // The sweep runs every 300 frames, so an entry leaves after 301 to 600 idle frames. At
            // frame 600 one last used at 299 goes, while one last used at 300 stays until 900.
            if (frame_ - it->second.lastFrame > kLayoutKeepFrames)
                spareLayouts_.push_back(layouts_.extract(it));
            it = next;
        }
    drawList_.clear();
    EventSystem::CollectDrawList(drawList_);
    // The few elements that change how others draw, found once instead of among every
    // element's parents: the scroll views that clip, and whether any button is held.
    scrollObjects_.clear();
    for (const ScrollRect* s : ComponentList<ScrollRect>::All())
        if (s->gameObject->activeInHierarchy()) scrollObjects_.push_back(s->gameObject);
    anyPressed_ = std::any_of(ComponentList<Button>::All().begin(), ComponentList<Button>::All().end(),
                              [](const Button* b) { return b->isPressed(); });
    // Likewise whether any element is turned (most frames none is) and whether any group fades
    // what it holds: without either, an element's turn is none and its alpha its colour's.
    const auto& rects = ComponentList<RectTransform>::All();
    anyRotated_ = std::any_of(rects.begin(), rects.end(), [](const RectTransform* rt) {
        return rt->gameObject->activeInHierarchy() && !(rt->transform()->localRotation() == Quat::Identity());
    });
    const auto& groups = ComponentList<CanvasGroup>::All();
    anyFading_ = std::any_of(groups.begin(), groups.end(), [](const CanvasGroup* cg) {
        return cg->gameObject->activeInHierarchy() && cg->alpha != 1;
    });
    // Portraits shown for the first time are drawn off screen before the batch begins.
    portraits_.Prepare(drawList_);

    // The scans and the portrait drawing above must be finished by now; from here to End
    // everything goes into this one batch.
    batch_.Begin(width, height, font_.texture());
    if (camera != nullptr) DrawWorldCanvases(*camera, height);
    batch_.ResetClip();

    for (Graphic* g : drawList_) {
        const RectTransform* rt = g->rectTransform();
        if (rt == nullptr) continue;
        const Canvas* canvas = rt->canvas();
        float k = canvas ? canvas->scaleFactor() : 1;
        Rect r = rt->ScreenRect();
        // Local scales (pop-ins) scale the text with the rectangle.
        Rect local = rt->LocalRect();
        // This leaves `k` as screen pixels per local unit. With a canvas scale of 2, a local width
        // of 100 and a screen width of 240, it is 2 * 240 / 200 = 2.4. A zero local width keeps
        // the plain canvas scale and avoids the division.
        if (local.width > 0) k *= r.width / (local.width * (canvas ? canvas->scaleFactor() : 1));
        batch_.SetClip(ClipFor(g));
        batch_.SetTransform(anyRotated_ ? RotationFor(g) : UiBatch::Affine{});
        DrawGraphic(g, r, k, AlphaOf(g));
    }
    // The last element's turn and clip would otherwise carry over to the particles.
    // DrawWorldCanvases sets no transform of its own either.
    batch_.SetTransform({});
    batch_.ResetClip();
    DrawCanvasParticles();
    batch_.End();
}

// The group lookup is skipped when Draw found no fading group. The result replaces the colour's
// alpha in DrawGraphic rather than multiplying it.
float UiRenderer::AlphaOf(const Graphic* g) const {
    return anyFading_ ? g->EffectiveAlpha() : g->color.a;
}

// Walks from the element outwards and appends each ancestor's turn with Then, so a point turns
// about the innermost pivot first and the outermost last. Swapping that order would swing nested
// elements to the wrong place.
UiBatch::Affine UiRenderer::RotationFor(const Graphic* g) {
    // Each rotated element turns itself and everything below it about its own pivot.
    UiBatch::Affine xf;
    for (const Transform* t = g->transform(); t != nullptr; t = t->parent()) {
        const auto* rt = UiFind::Get<RectTransform>(t->gameObject);
        // The first ancestor without a RectTransform ends the walk, so turns above it don't count.
        if (rt == nullptr) break;
        // This cheap comparison spares most elements the conversion to Euler angles.
        if (t->localRotation() == Quat::Identity()) continue;
        const float z = t->localRotation().EulerAngles().z;
        // A turn that leaves no z angle has no effect in the 2D pass.
        if (z == 0) continue;
        const Rect r = rt->ScreenRect();
        const Vec2 pivot{r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
        xf = xf.Then(UiBatch::Affine::RotationAbout(pivot, z * kDeg2Rad));
    }
    return xf;
}

// False both without a canvas and under a world-space one; DrawCanvasParticles skips the systems
// this rejects.
bool UiRenderer::DrawnWithUi(const ParticleSystem& ps) {
    const Canvas* canvas = UiFind::InParent<Canvas>(ps.gameObject);
    return canvas != nullptr && canvas->renderMode == Canvas::RenderMode::ScreenSpace;
}

void UiRenderer::DrawCanvasParticles() {
    // Bursts on a screen canvas (coins flying off a result screen) are drawn over the UI; their
    // positions, speeds and sizes are canvas units measured from the emitter's pivot.
    for (const ParticleSystem* ps : ComponentList<ParticleSystem>::All()) {
        // The cheap tests come first, so idle or empty systems never cause a search through their
        // parents.
        if (!ps->isActiveAndEnabled() || ps->particles().empty() || !DrawnWithUi(*ps)) continue;
        const auto* rt = UiFind::InParent<RectTransform>(ps->gameObject);
        const Canvas* canvas = rt ? rt->canvas() : nullptr;
        if (rt == nullptr || canvas == nullptr) continue;
        const Rect r = rt->ScreenRect();
        const Vec2 origin{r.x + r.width * rt->pivot.x, r.y + r.height * rt->pivot.y};
        const Vec3 emitter = ps->transform()->position();
        const float k = canvas->scaleFactor();
        for (const ParticleSystem::Particle& p : ps->particles()) {
            if (p.age >= p.life) continue;
            Color col = p.color;
            // Full alpha holds until 70% of the life, is half at 85% and reaches zero at the end.
            // The lower bound on `life` keeps the division sound for very short lives.
            col.a *= 1.0f - Clamp01((p.age / std::max(p.life, 1e-3f) - 0.7f) / 0.3f);  // fade out at the end
            // Only the width follows the spin: it equals the height at spin 0 and falls to 35% of
            // it at a quarter turn, so the disc never vanishes.
            const float size = p.size * k;
            // Seen edge-on as they spin, like a tossed coin.
            const float width = size * (0.35f + 0.65f * std::fabs(std::cos(p.spin)));
            // Subtracting the emitter's position leaves an offset from the pivot. A particle 10
            // units to its right at a canvas scale of 2 lands 20 pixels right of `origin`.
            const Vec2 c{origin.x + (p.position.x - emitter.x) * k,
                         origin.y + (p.position.y - emitter.y) * k};
            // A darker rim round a lighter face, so a disc reads as a coin or a sequin.
            const Color rim{col.r * 0.7f, col.g * 0.7f, col.b * 0.7f, col.a};
            // The rim must go in before the face, which covers its middle 72% and leaves the edge
            // showing.
            batch_.Shape(UiBatch::ELLIPSE, Rect{c.x - width * 0.5f, c.y - size * 0.5f, width, size}, rim);
            const float w = width * 0.72f, h = size * 0.72f;
            batch_.Shape(UiBatch::ELLIPSE, Rect{c.x - w * 0.5f, c.y - h * 0.5f, w, h}, col);
        }
    }
}

// Serves screen and world graphics alike; `r` is in screen pixels and `pxPerUnit` matters only to
// text. Nearly invisible graphics stop here, before any search or layout, and a graphic that is
// neither image nor text draws nothing.
void UiRenderer::DrawGraphic(Graphic* g, Rect r, float pxPerUnit, float alpha) {
    if (alpha <= 0.001f) return;
    Color color = g->color;
    color.a = alpha;
    // A held button darkens and squashes a little, children included.
    const Button* button = anyPressed_ ? UiFind::InParent<Button>(g->gameObject) : nullptr;
    if (button && button->isPressed()) {
        if (const auto* brt = UiFind::Get<RectTransform>(button->gameObject)) {
            Rect br = brt->ScreenRect();
            // Scaling about the button's centre keeps its parts together: with the centre at x =
            // 100, a child edge at 150 moves to 147. The text scale shrinks too, so a label is
            // laid out again when the button is pressed and again when it is released.
            r = ScaleAbout(r, br.Center(), kPressedScale);
            pxPerUnit *= kPressedScale;
        }
        // Squashing reaches every graphic for which this button is found, but darkening only the
        // target graphic or, when none is set, the graphic on the button's own object.
        if (button->targetGraphic == g ||
            (button->targetGraphic == nullptr && button->gameObject == g->gameObject))
            color = Color{color.r * kPressedShade, color.g * kPressedShade, color.b * kPressedShade, color.a};
    }
    if (const Image* image = g->asImage()) {
        DrawImage(*image, r, color);
    } else if (const Text* text = g->asText()) {
        DrawText(*text, r, pxPerUnit, color);
    }
}

void UiRenderer::DrawImage(const Image& image, Rect r, Color color) {
    UiFill fill;
    if (image.fillMethod != Image::FillMethod::None) {
        // The enum's number is passed on unchanged, so Image::FillMethod must keep the numbering
        // described at UiFill::method.
        fill.method = static_cast<int>(image.fillMethod);
        fill.amount = Clamp01(image.fillAmount);
        fill.fromEnd = image.fillFromEnd;
        // Set before the aspect is applied, so the fill runs over the whole rectangle. In a 200 by
        // 100 image with a centred 100 pixel square, a horizontal fill of 0.25 ends at 50 pixels,
        // just where the square begins.
        fill.area = r;
        if (fill.amount <= 0) return;
    }
    // Without a sprite the whole rectangle is painted flat, whatever `preserveAspect` says.
    if (!image.sprite) {
        batch_.Shape(UiBatch::RECT, r, color, 0, fill);
        return;
    }
    if (image.preserveAspect) {
        // Shape sprites are drawn square when their aspect is kept.
        float side = std::min(r.width, r.height);
        // A 200 by 100 rectangle becomes a 100 by 100 square moved 50 pixels to the right.
        r = {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.5f, side, side};
    }
    const SpritePortrait* portrait = image.sprite->Portrait().get();
    // A zero texture means there is no picture to show, and the sprite's plain shapes are drawn
    // instead. Otherwise the picture is sandwiched between underlay and overlay, in that order.
    if (const GLuint picture = portrait ? portraits_.Texture(portrait) : 0) {
        DrawShapes(portrait->underlay, r, color, fill);
        const Rect a = portrait->area;
        batch_.Picture({r.x + a.x * r.width, r.y + a.y * r.height, a.width * r.width, a.height * r.height},
                       picture, color);
        DrawShapes(portrait->overlay, r, color, fill);
        return;
    }
    DrawShapes(image.sprite->shapes, r, color, fill);
}

// Shapes are painted in list order, later ones over earlier ones. Their rectangles are fractions
// of `r`: x 0.25 and width 0.5 in a rectangle at x = 10, 200 wide, give x = 60 and width 100.
void UiRenderer::DrawShapes(const std::vector<SpriteShape>& shapes, Rect r, Color color, const UiFill& fill) {
    for (const SpriteShape& sh : shapes) {
        Rect s{r.x + sh.rect.x * r.width, r.y + sh.rect.y * r.height, sh.rect.width * r.width,
               sh.rect.height * r.height};
        Color c = Times(sh.color, color);
        float shorter = std::min(s.width, s.height);
        switch (sh.kind) {
            case SpriteShape::Kind::Rect:
                batch_.Shape(UiBatch::RECT, s, c, 0, fill);
                break;
            case SpriteShape::Kind::RoundRect:
                // The radius is a fraction of the shorter side: 0.25 on an 80 by 40 shape gives 10
                // pixels, and 0.5 rounds the short ends fully.
                batch_.Shape(UiBatch::ROUND_RECT, s, c, sh.radius * shorter, fill);
                break;
            case SpriteShape::Kind::Circle:
                batch_.Shape(UiBatch::ELLIPSE, s, c, 0, fill);
                break;
            case SpriteShape::Kind::Ring:
                // Here the fraction is of the outer radius, half the shorter side: 0.2 on a 40
                // pixel ring gives a band 4 pixels thick.
                batch_.Shape(UiBatch::RING, s, c, sh.radius * shorter * 0.5f, fill);
                break;
            case SpriteShape::Kind::Triangle: {
                // Corners are fractions of the shape's own rectangle, not of the whole sprite's.
                auto at = [&](Vec2 p) { return Vec2{s.x + p.x * s.width, s.y + p.y * s.height}; };
                batch_.Triangle(at(sh.a), at(sh.b), at(sh.c), c, fill);
                break;
            }
            case SpriteShape::Kind::Star: {
                const Vec2 centre = s.Center();
                // Fewer than three points would not enclose an area.
                const int points = std::max(3, sh.points);
                const float outer = shorter * 0.5f, inner = outer * sh.inner;
                // Corners run clockwise from the top, alternating outer and inner. With five
                // points the step is 36 degrees: corner 0 is outer at 90, corner 1 inner at 54,
                // corner 2 outer at 18.
                auto corner = [&](int i) {
                    float a = kPi * 0.5f - kPi * static_cast<float>(i) / static_cast<float>(points);
                    float rad = (i % 2 == 0) ? outer : inner;
                    return Vec2{centre.x + std::cos(a) * rad, centre.y + std::sin(a) * rad};
                };
                // A fan of two triangles per point. The last one ends at corner `points * 2`,
                // which is even and a full turn on, so it meets corner 0 and closes the star.
                for (int i = 0; i < points * 2; ++i)
                    batch_.Triangle(centre, corner(i), corner(i + 1), c, fill);
                break;
            }
        }
    }
}

// Leaves byte ranges into `s` in `lines_`, replacing the previous call's. Widths include kerning
// and must be summed as DrawText advances its pen, or centred and right-aligned lines would drift.
float UiRenderer::Wrap(std::string_view s, float maxWidth) {
    lines_.clear();
    float widest = 0;
    size_t lineBegin = 0, i = 0;
    float width = 0;
    size_t lastBreak = std::string_view::npos;  // byte index of the last space on this line
    float widthAtBreak = 0;
    uint32_t prev = 0;
    // `end` closes the line and `next` starts the following one; the bytes between them, a break
    // or newline, are not drawn. Clearing `prev` stops kerning across the line end.
    auto endLine = [&](size_t end, float w, size_t next) {
        lines_.push_back({lineBegin, end, w});
        widest = std::max(widest, w);
        lineBegin = next;
        width = 0;
        lastBreak = std::string_view::npos;
        prev = 0;
    };
    while (i < s.size()) {
        size_t at = i;
        uint32_t cp = FontAtlas::NextCodepoint(s, i);
        // A newline always ends the line, even an empty one: "a\n\nb" gives three lines, the
        // middle one of zero width.
        if (cp == '\n') {
            endLine(at, width, i);
            continue;
        }
        float adv = font_.Get(cp).advance + (prev ? font_.Kerning(prev, cp) : 0);
        if (IsBreak(cp)) {
            lastBreak = at;
            // Measured before the space, so a line broken here doesn't count it. Spaces themselves
            // never trigger a wrap.
            widthAtBreak = width;
        } else if (width + adv > maxWidth && width > 0) {
            // A space at the very start of a line is no use as a break, since it would yield an
            // empty line.
            if (lastBreak != std::string_view::npos && lastBreak > lineBegin) {
                // Break at the last space; the word moves to the next line.
                endLine(lastBreak, widthAtBreak, lastBreak + 1);
                // The moved word is measured again from its start. With 10 pixel advances and a
                // limit of 45, "aa bbb" overflows at the second b; the first line is bytes 0 to 2,
                // width 20, and reading resumes at byte 3.
                i = lineBegin;
                continue;
            }
            // Reached only with `width > 0`, so each line holds at least one character and the
            // loop advances even when the limit is narrower than a glyph.
            endLine(at, width, at);  // one word longer than the line: cut it
            i = at;
            continue;
        }
        width += adv;
        prev = cp;
    }
    // The remainder is always added, so even an empty string yields one line.
    endLine(s.size(), width, s.size());
    return widest;
}

// The key is only an address, so an entry may hold another text's old result; DrawText compares
// the contents before using it. The returned reference survives later rehashing of the map.
UiRenderer::Layout& UiRenderer::LayoutFor(const Text& text) {
    if (const auto it = layouts_.find(&text); it != layouts_.end()) return it->second;
    if (spareLayouts_.empty()) return layouts_[&text];
    Layouts::node_type node = std::move(spareLayouts_.back());
    spareLayouts_.pop_back();
    // A key can be changed only while its node is outside the map. The search above found no such
    // key, so the insertion succeeds.
    node.key() = &text;
    // DrawText never asks for less than 1 pixel, so -1 can't match and forces a new layout.
    node.mapped().askedPx = -1;  // laid out afresh
    return layouts_.insert(std::move(node)).position->second;
}

void UiRenderer::DrawText(const Text& text, Rect r, float pxPerUnit, Color color) {
    if (!font_.valid() || text.text.empty() || r.width <= 0) return;
    const std::string_view s = text.text;
    const float askedPx = text.fontSize * pxPerUnit;
    if (askedPx < 1) return;
    // Wrapping and shrinking depend only on the text, its size and its rectangle's size: keep
    // the result until one of them changes (most texts stay the same for many frames).
    Layout& layout = LayoutFor(text);
    // Set even when the cached layout is reused; otherwise texts that never change would be swept
    // away while on screen.
    layout.lastFrame = frame_;
    if (layout.text != s || layout.askedPx != askedPx || layout.width != r.width ||
        layout.height != r.height || layout.shrinkToFit != text.shrinkToFit) {
        float sizePx = askedPx;
        float scale = sizePx / FontAtlas::kBakeSize;
        // Shrink (never grow) until the wrapped text fits its rectangle.
        for (int attempt = 0; attempt < 24; ++attempt) {
            // Wrap works at the bake size, so the limit is scaled back: 200 pixels at scale 0.5
            // allow 400.
            float widest = Wrap(s, r.width / scale);
            float height = static_cast<float>(lines_.size()) * font_.lineHeight() * scale;
            // Half a pixel of slack keeps rounding from forcing another shrink step.
            bool fits = widest * scale <= r.width + 0.5f && height <= r.height + 0.5f;
            // The floor is tested before shrinking, so the size can end slightly under it: 6.06
            // still goes down to 5.58, and there it stops whether or not the text fits.
            if (fits || !text.shrinkToFit || sizePx <= 6) break;
            sizePx *= 0.92f;
            scale = sizePx / FontAtlas::kBakeSize;
        }
        layout.text.assign(s);
        // The size asked for is stored, not the shrunken one; comparing against the latter would
        // lay out every shrunken text again each frame.
        layout.askedPx = askedPx;
        layout.width = r.width;
        layout.height = r.height;
        layout.shrinkToFit = text.shrinkToFit;
        layout.sizePx = sizePx;
        layout.lines = lines_;
    }
    const std::vector<Line>& lines = layout.lines;
    const float scale = layout.sizePx / FontAtlas::kBakeSize;
    const float lineH = font_.lineHeight() * scale;
    const float blockH = static_cast<float>(lines.size()) * lineH;
    const int align = static_cast<int>(text.alignment);
    // Relies on the alignments being numbered row by row: 5 gives row 1, column 2, the middle
    // right.
    const int row = align / 3, column = align % 3;  // row 0 upper, 1 middle, 2 lower
    // The y axis points up, so `top` is the upper edge of the text block. In a 100 pixel rectangle
    // at y = 0 a 40 pixel block starts at 100, 70 or 40 for upper, middle or lower.
    float top;
    if (row == 0)
        top = r.y + r.height;
    else if (row == 1)
        top = r.y + (r.height + blockH) * 0.5f;
    else
        top = r.y + blockH;
    // Capped at nine tenths of the atlas padding at this size, however wide an outline is asked
    // for. A fully transparent outline colour gives no outline.
    const float outlinePx = text.outlineColor.a > 0
                                ? std::min(text.outlineWidth * pxPerUnit, FontAtlas::kPadding * scale * 0.9f)
                                : 0;
    Color outline = text.outlineColor;
    // The outline fades along with the text.
    outline.a *= color.a;
    const float pxPerValue = 255.0f / FontAtlas::kDistScale * scale;
    // Centre the ascent/descent box in the line so capitals sit in the middle.
    const float baselineOffset =
        (lineH - (font_.ascent() - font_.descent()) * scale) * 0.5f + font_.ascent() * scale;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float w = line.width * scale;
        float x = column == 0 ? r.x : column == 1 ? r.x + (r.width - w) * 0.5f : r.x + r.width - w;
        float baseline = top - static_cast<float>(li) * lineH - baselineOffset;
        uint32_t prev = 0;
        for (size_t i = line.begin; i < line.end;) {
            uint32_t cp = FontAtlas::NextCodepoint(s, i);
            if (prev) x += font_.Kerning(prev, cp) * scale;
            const FontAtlas::Glyph& g = font_.Get(cp);
            // Glyphs without an area, such as spaces, need no quad but still move the pen.
            if (g.x1 > g.x0) {
                Rect q{x + g.x0 * scale, baseline + g.y0 * scale, (g.x1 - g.x0) * scale,
                       (g.y1 - g.y0) * scale};
                Rect uv{g.u0, g.v0, g.u1 - g.u0, g.v1 - g.v0};
                batch_.Glyph(q, uv, color, outline, outlinePx, pxPerValue);
            }
            x += g.advance * scale;
            prev = cp;
        }
    }
}

void UiRenderer::DrawWorldCanvases(const Camera& camera, int height) {
    worldItems_.clear();
    const float tanHalf = std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
    for (Canvas* canvas : ComponentList<Canvas>::All()) {
        if (canvas->renderMode != Canvas::RenderMode::WorldSpace || canvas->gameObject->isDestroyed() ||
            !canvas->gameObject->activeInHierarchy())
            continue;
        // Sorting uses the canvas's own depth, so its graphics stay together even when they lie at
        // different distances.
        const float canvasDepth = camera.WorldToScreenPoint(canvas->transform()->position()).z;
        worldList_.clear();
        UiFind::InChildren(canvas->gameObject, worldList_);
        for (Graphic* g : worldList_) {
            if (!g->enabled()) continue;
            const RectTransform* rt = g->rectTransform();
            Vec3 world = g->transform()->position();
            Vec3 screen = camera.WorldToScreenPoint(world);
            // Drops what lies behind the camera or too near it, which also keeps zero and negative
            // depths out of the division below.
            if (screen.z <= camera.nearClipPlane) continue;
            Vec3 scale = g->transform()->lossyScale();
            // The view is `2 * tanHalf * z` world units high at depth z. With a 90 degree field of
            // view, 1000 pixels of height and depth 10, that is 1000 / 20 = 50 pixels per world
            // unit.
            float pxPerWorld = static_cast<float>(height) / (2 * tanHalf * screen.z);
            float pxPerUnit = canvas->worldUnitsPerUnit * pxPerWorld * scale.y;
            Vec2 size = rt ? rt->sizeDelta : Vec2{100, 100};
            Vec2 pivot = rt ? rt->pivot : Vec2{0.5f, 0.5f};
            // Width follows the x scale, while height and text size follow the y scale.
            float w = size.x * canvas->worldUnitsPerUnit * pxPerWorld * scale.x, h = size.y * pxPerUnit;
            worldItems_.push_back(
                {g, canvasDepth, Rect{screen.x - w * pivot.x, screen.y - h * pivot.y, w, h}, pxPerUnit, 0});
        }
    }
    // Far canvases first so near ones overlap them, each canvas in its own order. The list
    // position breaks ties: a stable sort would allocate a buffer every frame.
    for (size_t i = 0; i < worldItems_.size(); ++i) worldItems_[i].order = i;
    // Positions are unique, so no two items compare equal and the result is the same from run to
    // run.
    std::sort(worldItems_.begin(), worldItems_.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.depth > b.depth || (a.depth == b.depth && a.order < b.order);
    });
    for (const WorldItem& item : worldItems_) {
        batch_.SetClip(ClipFor(item.graphic));
        DrawGraphic(item.graphic, item.rect, item.pxPerUnit, AlphaOf(item.graphic));
    }
}
