#pragma once
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The packed UI font as the bake tool writes it and the renderer reads it: two files of the
// game's own, little-endian, so that starting needs neither an image decoder nor a JSON parse.
//  - metrics: "RFM1", bake size (f32), padding, width, height (i32), ascent, descent, line height
//    (f32), glyph and kerning counts (u32), then per glyph its code point (u32), advance (f32),
//    offset, size and place in the atlas (6 x i32), then per kerning pair two code points (u32)
//    and the kerning (f32);
//  - atlas: "RFA1", width, height (u32), then the rows of greyscale pixels, each after the first
//    stored as its difference from the row above (the game's binary travels gzipped or
//    brotlied whole, and those small differences compress better than the pixels).
namespace FontPack {

struct Glyph {
    uint32_t codepoint = 0;
    float advance = 0;
    int32_t xoff = 0, yoff = 0, width = 0, height = 0, x = 0, y = 0;
};
struct Kerning {
    uint32_t left = 0, right = 0;
    float advance = 0;
};
struct Metrics {
    float bakeSize = 0;
    int32_t padding = 0, width = 0, height = 0;
    float ascent = 0, descent = 0, lineHeight = 0;
    std::vector<Glyph> glyphs;
    std::vector<Kerning> kerning;
};

// Caps on what a pack may claim, well above the game's (512 x 240, a few hundred glyphs).
constexpr int32_t kMaxSide = 4096;
constexpr uint32_t kMaxGlyphs = 65536, kMaxKerning = 65536;

namespace detail {
inline void Put(std::string& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out += static_cast<char>((v >> shift) & 0xFFu);
}
inline void Put(std::string& out, int32_t v) {
    Put(out, static_cast<uint32_t>(v));
}
inline void Put(std::string& out, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Put(out, bits);
}

// Reads fields in order; once a read runs past the end every later one fails too.
struct Reader {
    std::string_view data;
    size_t at = 0;
    bool ok = true;
    uint32_t U32() {
        if (!ok || data.size() - at < 4) {
            ok = false;
            return 0;
        }
        uint32_t v = 0;
        for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(data[at + static_cast<size_t>(k)]);
        at += 4;
        return v;
    }
    int32_t I32() { return static_cast<int32_t>(U32()); }
    float F32() {
        const uint32_t bits = U32();
        float v = 0;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    bool Tag(const char* tag) {
        if (data.substr(0, 4) != std::string_view(tag, 4)) return ok = false;
        at = 4;
        return true;
    }
};
}  // namespace detail

inline std::string WriteMetrics(const Metrics& m) {
    std::string out = "RFM1";
    detail::Put(out, m.bakeSize);
    for (int32_t v : {m.padding, m.width, m.height}) detail::Put(out, v);
    for (float v : {m.ascent, m.descent, m.lineHeight}) detail::Put(out, v);
    detail::Put(out, static_cast<uint32_t>(m.glyphs.size()));
    detail::Put(out, static_cast<uint32_t>(m.kerning.size()));
    for (const Glyph& g : m.glyphs) {
        detail::Put(out, g.codepoint);
        detail::Put(out, g.advance);
        for (int32_t v : {g.xoff, g.yoff, g.width, g.height, g.x, g.y}) detail::Put(out, v);
    }
    for (const Kerning& k : m.kerning) {
        detail::Put(out, k.left);
        detail::Put(out, k.right);
        detail::Put(out, k.advance);
    }
    return out;
}

// False, with the reason, for anything but one whole metrics pack within the caps.
inline bool ReadMetrics(std::string_view data, Metrics& out, std::string& why) {
    detail::Reader r{data};
    if (!r.Tag("RFM1")) {
        why = "is not a metrics pack";
        return false;
    }
    Metrics m;
    m.bakeSize = r.F32();
    m.padding = r.I32();
    m.width = r.I32();
    m.height = r.I32();
    m.ascent = r.F32();
    m.descent = r.F32();
    m.lineHeight = r.F32();
    const uint32_t glyphs = r.U32(), kerning = r.U32();
    if (!r.ok || m.width < 1 || m.height < 1 || m.width > kMaxSide || m.height > kMaxSide || glyphs > kMaxGlyphs ||
        kerning > kMaxKerning) {
        why = "has a header out of range";
        return false;
    }
    // The counts say exactly how long the rest is: 32 bytes a glyph, 12 a kerning pair.
    if (data.size() - r.at != size_t{glyphs} * 32 + size_t{kerning} * 12) {
        why = "is not as long as its counts say";
        return false;
    }
    m.glyphs.resize(glyphs);
    for (Glyph& g : m.glyphs) {
        g.codepoint = r.U32();
        g.advance = r.F32();
        g.xoff = r.I32();
        g.yoff = r.I32();
        g.width = r.I32();
        g.height = r.I32();
        g.x = r.I32();
        g.y = r.I32();
    }
    m.kerning.resize(kerning);
    for (Kerning& k : m.kerning) {
        k.left = r.U32();
        k.right = r.U32();
        k.advance = r.F32();
    }
    out = std::move(m);
    return true;
}

inline std::string WriteAtlas(const std::vector<uint8_t>& pixels, int width, int height) {
    std::string out = "RFA1";
    detail::Put(out, static_cast<uint32_t>(width));
    detail::Put(out, static_cast<uint32_t>(height));
    const size_t w = static_cast<size_t>(width);
    for (size_t i = 0; i < w * static_cast<size_t>(height); ++i)
        out += static_cast<char>(i < w ? pixels[i] : static_cast<uint8_t>(pixels[i] - pixels[i - w]));
    return out;
}

// The atlas's pixels, rows from the top; false, with the reason, for anything but one whole
// atlas pack within the caps.
inline bool ReadAtlas(std::string_view data, std::vector<uint8_t>& pixels, int& width, int& height,
                      std::string& why) {
    detail::Reader r{data};
    if (!r.Tag("RFA1")) {
        why = "is not an atlas pack";
        return false;
    }
    const uint32_t w = r.U32(), h = r.U32();
    if (!r.ok || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) {
        why = "has a size out of range";
        return false;
    }
    const size_t count = size_t{w} * size_t{h};
    if (data.size() - r.at != count) {
        why = "is not as long as its size says";
        return false;
    }
    pixels.resize(count);
    const auto* in = reinterpret_cast<const uint8_t*>(data.data() + r.at);
    for (size_t i = 0; i < count; ++i)
        pixels[i] = static_cast<uint8_t>(i < w ? in[i] : in[i] + pixels[i - w]);
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace FontPack
