#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Debug.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {
constexpr int kAtlasSize = 1024;
constexpr uint32_t kAsciiFirst = 32, kAsciiLast = 126;
// Symbols beyond Latin-1 that game texts use.
constexpr uint32_t kExtra[] = {0x2026 /* … */, 0x2022 /* • */, 0x2605 /* ★ */, 0x2190,
                               0x2192,         0x2191,         0x2193,         0x20AC};
}  // namespace

FontAtlas::~FontAtlas() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

int FontAtlas::Slot(uint32_t cp) {
    if (cp >= kFirst && cp <= kLast) return static_cast<int>(cp - kFirst);
    for (size_t i = 0; i < std::size(kExtra); ++i)
        if (kExtra[i] == cp) return static_cast<int>(kLast - kFirst + 1 + i);
    return -1;
}

bool FontAtlas::Bake(std::string_view ttf) {
    stbtt_fontinfo info;
    const auto* data = reinterpret_cast<const unsigned char*>(ttf.data());
    if (ttf.empty() || stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0) {
        Debug::LogError("Renderer: the packed font cannot be read; texts will not show");
        return false;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    ascent_ = static_cast<float>(asc) * scale;
    descent_ = static_cast<float>(desc) * scale;
    lineHeight_ = static_cast<float>(asc - desc + gap) * scale;

    std::vector<uint8_t> pixels(static_cast<size_t>(kAtlasSize) * kAtlasSize, 0);
    int penX = 1, penY = 1, rowHeight = 0;
    auto bakeOne = [&](uint32_t cp) {
        int slot = Slot(cp);
        int glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (slot < 0 || (glyphIndex == 0 && cp != ' ')) return;
        Glyph& g = glyphs_[static_cast<size_t>(slot)];
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyphIndex, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale;
        g.present = true;
        int w = 0, h = 0, xoff = 0, yoff = 0;
        unsigned char* sdf =
            stbtt_GetGlyphSDF(&info, scale, glyphIndex, kPadding, static_cast<unsigned char>(kOnEdge),
                              kDistScale, &w, &h, &xoff, &yoff);
        if (sdf == nullptr) return;  // blank glyph (space)
        if (penX + w + 1 > kAtlasSize) {
            penX = 1;
            penY += rowHeight + 1;
            rowHeight = 0;
        }
        if (penY + h + 1 > kAtlasSize) {
            stbtt_FreeSDF(sdf, nullptr);
            return;
        }
        for (int y = 0; y < h; ++y)
            std::copy_n(sdf + y * w, w, pixels.begin() + (penY + y) * kAtlasSize + penX);
        stbtt_FreeSDF(sdf, nullptr);
        // stb's y runs down from the baseline; ours runs up.
        g.x0 = static_cast<float>(xoff);
        g.x1 = static_cast<float>(xoff + w);
        g.y0 = static_cast<float>(-(yoff + h));
        g.y1 = static_cast<float>(-yoff);
        g.u0 = static_cast<float>(penX) / kAtlasSize;
        g.u1 = static_cast<float>(penX + w) / kAtlasSize;
        g.v0 = static_cast<float>(penY + h) / kAtlasSize;  // bottom of the glyph
        g.v1 = static_cast<float>(penY) / kAtlasSize;
        penX += w + 1;
        rowHeight = std::max(rowHeight, h);
    };
    for (uint32_t cp = kFirst; cp <= kLast; ++cp) bakeOne(cp);
    for (uint32_t cp : kExtra) bakeOne(cp);

    const int n = static_cast<int>(kAsciiLast - kAsciiFirst + 1);
    kerning_.assign(static_cast<size_t>(n * n), 0);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) {
            int k = stbtt_GetCodepointKernAdvance(&info, a + static_cast<int>(kAsciiFirst),
                                                  b + static_cast<int>(kAsciiFirst));
            kerning_[static_cast<size_t>(a * n + b)] = static_cast<float>(k) * scale;
        }

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlasSize, kAtlasSize, 0, GL_RED, GL_UNSIGNED_BYTE, pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

const FontAtlas::Glyph& FontAtlas::Get(uint32_t cp) const {
    int slot = Slot(cp);
    if (slot >= 0 && glyphs_[static_cast<size_t>(slot)].present) return glyphs_[static_cast<size_t>(slot)];
    return glyphs_[static_cast<size_t>(Slot('?'))];
}

float FontAtlas::Kerning(uint32_t left, uint32_t right) const {
    if (left < kAsciiFirst || left > kAsciiLast || right < kAsciiFirst || right > kAsciiLast ||
        kerning_.empty())
        return 0;
    const uint32_t n = kAsciiLast - kAsciiFirst + 1;
    return kerning_[(left - kAsciiFirst) * n + (right - kAsciiFirst)];
}

uint32_t FontAtlas::NextCodepoint(std::string_view s, size_t& i) {
    auto byte = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = byte(i++);
    if (c < 0x80) return c;
    int extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : -1;
    if (extra < 0) return '?';
    uint32_t cp = c & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    return cp;
}
