// Build-time bake of the UI font: the printable ASCII characters plus every other character
// that appears in the game's sources (its texts), rendered as a signed distance field into
// one greyscale PNG, with the metrics beside it as JSON. The game ships these two files, not
// the TrueType font, and starts drawing text without baking anything.
//
//   rumblox_fontbake FONT.ttf OUT.png OUT.json SOURCES.txt
// SOURCES.txt lists the files to scan for characters, one path a line.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/render/FontBakeParams.h"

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

void PutU32(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFFu);
}

uint32_t Crc32(const std::string& bytes, size_t from) {
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= static_cast<uint8_t>(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void Chunk(std::string& png, const char* type, const std::string& data) {
    PutU32(png, static_cast<uint32_t>(data.size()));
    const size_t typeAt = png.size();
    png += type;
    png += data;
    PutU32(png, Crc32(png, typeAt));
}

// A greyscale PNG whose rows use the "up" filter and whose deflate stream is stored, not
// compressed. The atlas travels inside the game's binary, which the web server gzips or
// brotlis whole: stored rows of small vertical differences compress there to about two
// thirds of what a PNG compressor's own output would take (which nothing compresses further).
std::string StoredPng(const std::vector<uint8_t>& pixels, int width, int height) {
    std::string raw;
    raw.reserve(static_cast<size_t>(width + 1) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y) {
        raw += static_cast<char>(2);  // up
        const uint8_t* row = pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
        for (int x = 0; x < width; ++x)
            raw += static_cast<char>(y == 0 ? row[x] : static_cast<uint8_t>(row[x] - row[x - width]));
    }
    std::string z = "\x78\x01";
    for (size_t at = 0; at < raw.size();) {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        z += static_cast<char>(at + n == raw.size() ? 1 : 0);  // stored block, last or not
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, at, n);
        at += n;
    }
    uint32_t a = 1, b = 0;
    for (const char c : raw) {
        a = (a + static_cast<uint8_t>(c)) % 65521u;
        b = (b + a) % 65521u;
    }
    PutU32(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x00\x00\x00\x00", 5);  // 8-bit grey, deflate, filtered, not interlaced
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", "");
    return png;
}

std::string Number(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4g", static_cast<double>(v));
    return buf;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: rumblox_fontbake FONT.ttf OUT.png OUT.json SOURCES.txt\n");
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
    const std::string png = StoredPng(pixels, kWidth, height);

    // Metrics at the bake size, pixels; glyph quads relative to the pen on the baseline, y down
    // as stb gives them; the atlas rectangle in pixels.
    std::string json =
        "{\"bakeSize\":" + Number(FontBakeParams::kBakeSize) +
        ",\"padding\":" + std::to_string(FontBakeParams::kPadding) + ",\"width\":" + std::to_string(kWidth) +
        ",\"height\":" + std::to_string(height) + ",\"ascent\":" + Number(static_cast<float>(asc) * scale) +
        ",\"descent\":" + Number(static_cast<float>(desc) * scale) +
        ",\"lineHeight\":" + Number(static_cast<float>(asc - desc + gap) * scale) + ",\n\"glyphs\":[";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Baked& g = glyphs[i];
        json += std::string(i ? ",\n" : "\n") + "[" + std::to_string(g.cp) + "," + Number(g.advance) + "," +
                std::to_string(g.xoff) + "," + std::to_string(g.yoff) + "," + std::to_string(g.w) + "," +
                std::to_string(g.h) + "," + std::to_string(g.x) + "," + std::to_string(g.y) + "]";
    }
    json += "],\n\"kerning\":[";
    bool first = true;
    for (uint32_t a = FontBakeParams::kAsciiFirst; a <= FontBakeParams::kAsciiLast; ++a)
        for (uint32_t b = FontBakeParams::kAsciiFirst; b <= FontBakeParams::kAsciiLast; ++b) {
            const int k = stbtt_GetCodepointKernAdvance(&info, static_cast<int>(a), static_cast<int>(b));
            if (k == 0) continue;
            json += std::string(first ? "" : ",") + "[" + std::to_string(a) + "," + std::to_string(b) + "," +
                    Number(static_cast<float>(k) * scale) + "]";
            first = false;
        }
    json += "]}\n";
    if (!WriteIfChanged(argv[2], png) || !WriteIfChanged(argv[3], json)) {
        std::fprintf(stderr, "rumblox_fontbake: cannot write %s or %s\n", argv[2], argv[3]);
        return 1;
    }
    std::printf("rumblox_fontbake: %zu glyphs, %dx%d atlas, %zu bytes of PNG\n", glyphs.size(), kWidth,
                height, png.size());
    return 0;
}
