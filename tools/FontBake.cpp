// Build-time bake of the UI font: the printable ASCII characters plus every other character
// that appears in the game's sources (its texts), rendered as a signed distance field into
// one greyscale atlas, with the metrics beside it, both packed as platform/render/FontPack.h
// says. The game ships these two files, not the TrueType font, and starts drawing text without
// baking, decoding or parsing anything.
//
//   rumblox_fontbake FONT.ttf OUT_ATLAS OUT_METRICS SOURCES.txt
// SOURCES.txt lists the files to scan for characters, one path a line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/FontBakeParams.h"
#include "platform/render/FontPack.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace {
bool ReadFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Writes only when the content changed, so an unchanged bake does not repack the resources.
bool WriteIfChanged(const std::string& path, const std::string& bytes) {
    std::string old;
    if (ReadFile(path, old) && old == bytes) return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return static_cast<bool>(out);
}

// The characters beyond ASCII in a UTF-8 text; malformed bytes are skipped.
void CollectCodepoints(const std::string& text, std::set<uint32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<uint8_t>(text[i]);
        const int extra = c < 0x80             ? 0
                          : (c & 0xE0) == 0xC0 ? 1
                          : (c & 0xF0) == 0xE0 ? 2
                          : (c & 0xF8) == 0xF0 ? 3
                                               : -1;
        if (extra <= 0) {
            ++i;
            continue;
        }
        uint32_t cp = c & (0x3Fu >> extra);
        bool ok = true;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= text.size()) {
                ok = false;
                break;
            }
            const auto b = static_cast<uint8_t>(text[i + static_cast<size_t>(k)]);
            if ((b & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (b & 0x3Fu);
        }
        if (ok && cp >= 0xA0) out.insert(cp);
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
}

// A metric to four significant digits, as the atlas's metrics have always been given: the
// text layout stays the same to the pixel whatever the pack's form.
float Rounded(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
    return static_cast<float>(std::strtod(buf, nullptr));
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: rumblox_fontbake FONT.ttf OUT_ATLAS OUT_METRICS SOURCES.txt\n");
        return 2;
    }
    std::string ttf, sourceList;
    if (!ReadFile(argv[1], ttf) || !ReadFile(argv[4], sourceList)) {
        std::fprintf(stderr, "rumblox_fontbake: cannot read %s or %s\n", argv[1], argv[4]);
        return 1;
    }
    std::set<uint32_t> codepoints;
    for (uint32_t cp = FontBakeParams::kAsciiFirst; cp <= FontBakeParams::kAsciiLast; ++cp) codepoints.insert(cp);
    std::istringstream lines(sourceList);
    for (std::string path; std::getline(lines, path);) {
        std::string text;
        if (!path.empty() && ReadFile(path, text)) CollectCodepoints(text, codepoints);
    }

    stbtt_fontinfo info;
    const auto* data = reinterpret_cast<const unsigned char*>(ttf.data());
    if (stbtt_InitFont(&info, data, stbtt_GetFontOffsetForIndex(data, 0)) == 0) {
        std::fprintf(stderr, "rumblox_fontbake: %s is not a TrueType font\n", argv[1]);
        return 1;
    }
    const float scale = stbtt_ScaleForPixelHeight(&info, FontBakeParams::kBakeSize);
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);

    struct Baked {
        uint32_t cp;
        float advance;
        int w, h, xoff, yoff, x, y;
        std::vector<uint8_t> sdf;
    };
    std::vector<Baked> glyphs;
    constexpr int kWidth = FontBakeParams::kAtlasWidth;
    int penX = 1, penY = 1, rowHeight = 0;
    for (uint32_t cp : codepoints) {
        const int glyphIndex = stbtt_FindGlyphIndex(&info, static_cast<int>(cp));
        if (glyphIndex == 0 && cp != ' ') continue;  // not in the font: drawn as the fallback
        Baked g{cp, 0, 0, 0, 0, 0, 0, 0, {}};
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&info, glyphIndex, &adv, &lsb);
        g.advance = static_cast<float>(adv) * scale;
        unsigned char* sdf = stbtt_GetGlyphSDF(&info, scale, glyphIndex, FontBakeParams::kPadding,
                                               static_cast<unsigned char>(FontBakeParams::kOnEdge),
                                               FontBakeParams::kDistScale, &g.w, &g.h, &g.xoff, &g.yoff);
        if (sdf != nullptr) {
            g.sdf.assign(sdf, sdf + static_cast<size_t>(g.w) * static_cast<size_t>(g.h));
            stbtt_FreeSDF(sdf, nullptr);
            if (penX + g.w + 1 > kWidth) {
                penX = 1;
                penY += rowHeight + 1;
                rowHeight = 0;
            }
            g.x = penX;
            g.y = penY;
            penX += g.w + 1;
            rowHeight = std::max(rowHeight, g.h);
        } else {
            g.w = g.h = 0;  // blank glyph (space)
        }
        glyphs.push_back(std::move(g));
    }
    const int height = (penY + rowHeight + 1 + 3) / 4 * 4;
    std::vector<uint8_t> pixels(static_cast<size_t>(kWidth) * static_cast<size_t>(height), 0);
    for (const Baked& g : glyphs)
        for (int y = 0; y < g.h; ++y)
            std::copy_n(g.sdf.begin() + y * g.w, g.w,
                        pixels.begin() + static_cast<std::ptrdiff_t>((g.y + y) * kWidth + g.x));
    const std::string atlas = FontPack::WriteAtlas(pixels, kWidth, height);

    // Metrics at the bake size, pixels; glyph quads relative to the pen on the baseline, y down
    // as stb gives them; the atlas rectangle in pixels.
    FontPack::Metrics m;
    m.bakeSize = FontBakeParams::kBakeSize;
    m.padding = FontBakeParams::kPadding;
    m.width = kWidth;
    m.height = height;
    m.ascent = Rounded(static_cast<float>(asc) * scale);
    m.descent = Rounded(static_cast<float>(desc) * scale);
    m.lineHeight = Rounded(static_cast<float>(asc - desc + gap) * scale);
    for (const Baked& g : glyphs) m.glyphs.push_back({g.cp, Rounded(g.advance), g.xoff, g.yoff, g.w, g.h, g.x, g.y});
    for (uint32_t a = FontBakeParams::kAsciiFirst; a <= FontBakeParams::kAsciiLast; ++a)
        for (uint32_t b = FontBakeParams::kAsciiFirst; b <= FontBakeParams::kAsciiLast; ++b) {
            const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
            if (k != 0) m.kerning.push_back({a, b, Rounded(static_cast<float>(k) * scale)});
        }
    const std::string metrics = FontPack::WriteMetrics(m);
    if (!WriteIfChanged(argv[2], atlas) || !WriteIfChanged(argv[3], metrics)) {
        std::fprintf(stderr, "rumblox_fontbake: cannot write %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    std::printf("rumblox_fontbake: %zu glyphs, %dx%d atlas, %zu + %zu bytes packed\n", glyphs.size(), kWidth,
                height, atlas.size(), metrics.size());
    return 0;
}
