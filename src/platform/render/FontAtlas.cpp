/*
 * Turns the two font packs into a GL texture and lookup tables for glyphs and kerning. Load checks
 * the packs against each other and against the renderer's bake settings, fills the tables, and
 * creates the texture last, so a refused pack leaves no texture. Text is then read by
 * NextCodepoint, whose code points go to Get and Kerning. ASCII is found by index, other
 * characters by binary search.
 */
#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <string>

#include "engine/Debug.h"
#include "platform/render/FontPack.h"

namespace {
// 126 - 32 + 1 = 95 characters, the side of the square kerning table.
constexpr uint32_t kCount = FontBakeParams::kAsciiLast - FontBakeParams::kAsciiFirst + 1;

bool Fail(const std::string& why) {
    Debug::LogError("Renderer: the packed font atlas " + why + "; texts will not show");
    return false;
}
}  // namespace

FontAtlas::~FontAtlas() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool FontAtlas::Load(std::string_view atlasPack, std::string_view metricsPack) {
    FontPack::Metrics m;
    std::string why;
    if (!FontPack::ReadMetrics(metricsPack, m, why)) return Fail("metrics " + why);
    if (m.bakeSize != kBakeSize || m.padding != kPadding)
        return Fail("was baked with other settings than this renderer draws with");
    std::vector<uint8_t> pixels;
    int w = 0, h = 0;
    if (!FontPack::ReadAtlas(atlasPack, pixels, w, h, why)) return Fail("image " + why);
    if (w != m.width || h != m.height) return Fail("image does not match its metrics");
    ascent_ = m.ascent;
    descent_ = m.descent;
    lineHeight_ = m.lineHeight;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    for (const FontPack::Glyph& e : m.glyphs) {
        const float gw = static_cast<float>(e.width), gh = static_cast<float>(e.height);
        const float px = static_cast<float>(e.x), py = static_cast<float>(e.y);
        // A glyph whose rectangle leaves the image is skipped, not fatal; Get then answers with
        // '?' for it.
        if (e.width < 0 || e.height < 0 || px < 0 || py < 0 || px + gw > fw || py + gh > fh) continue;  // outside
        Glyph g;
        g.advance = e.advance;
        g.present = true;
        // stb's y runs down from the baseline; ours runs up.
        g.x0 = static_cast<float>(e.xoff);
        g.x1 = static_cast<float>(e.xoff) + gw;
        // For yoff -20 and height 24, y0 is -4 and y1 is 20: four pixels below the baseline,
        // twenty above.
        g.y0 = -(static_cast<float>(e.yoff) + gh);
        g.y1 = -static_cast<float>(e.yoff);
        g.u0 = px / fw;
        g.u1 = (px + gw) / fw;
        g.v0 = (py + gh) / fh;  // bottom of the glyph
        g.v1 = py / fh;
        if (e.codepoint >= kFirst && e.codepoint <= kLast)
            ascii_[e.codepoint - kFirst] = g;
        else
            others_.emplace_back(e.codepoint, g);
    }
    // Get's binary search relies on this order.
    std::sort(others_.begin(), others_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Get returns '?' without a further check, so the atlas must have it.
    if (!ascii_['?' - kFirst].present) return Fail("has no '?' to stand in for missing characters");
    kerning_.assign(static_cast<size_t>(kCount * kCount), 0);
    for (const FontPack::Kerning& k : m.kerning) {
        if (k.left < kFirst || k.left > kLast || k.right < kFirst || k.right > kLast) continue;
        // One row per left character: 'A' (65) before 'V' (86) lands at 33 * 95 + 54 = 3189. Pairs
        // not in the pack stay 0.
        kerning_[(k.left - kFirst) * kCount + (k.right - kFirst)] = k.advance;
    }

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Rows are packed with no padding, one byte a pixel; GL's default alignment of 4 would misread
    // widths that are not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

const FontAtlas::Glyph& FontAtlas::Get(uint32_t cp) const {
    if (cp >= kFirst && cp <= kLast && ascii_[cp - kFirst].present) return ascii_[cp - kFirst];
    const auto it = std::lower_bound(others_.begin(), others_.end(), cp,
                                     [](const auto& entry, uint32_t c) { return entry.first < c; });
    if (it != others_.end() && it->first == cp) return it->second;
    return ascii_['?' - kFirst];
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    if (left < kFirst || left > kLast || right < kFirst || right > kLast || kerning_.empty()) return 0;
    return kerning_[(left - kFirst) * kCount + (right - kFirst)];
}

// The caller must ensure i < s.size(). At least one byte is consumed each time, so a loop over the
// text ends.
uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 further bytes. E2 82 AC gives 2,
    // then 0x82, then 0x20AC.
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        // The byte that breaks the sequence is not consumed, so it is decoded as a character of
        // its own next time.
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}
