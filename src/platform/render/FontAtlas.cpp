#include "platform/render/FontAtlas.h"

#include <algorithm>
#include <string>

#include "engine/Debug.h"
#include "engine/Json.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace {
constexpr uint32_t kCount = FontBakeParams::kAsciiLast - FontBakeParams::kAsciiFirst + 1;

bool Fail(const std::string& why) {
    Debug::LogError("Renderer: the packed font atlas " + why + "; texts will not show");
    return false;
}

// Typed reads that cannot throw (the web build has no exception catching): a member that is
// missing or not a number reads as `fallback`.
template <class T>
T Number(const Json::Value& v, T fallback) {
    return v.is_number() ? v.get<T>() : fallback;
}
template <class T>
T Member(const Json::Value& object, const char* key, T fallback) {
    const auto it = object.find(key);
    return it == object.end() ? fallback : Number(*it, fallback);
}
bool AllNumbers(const Json::Value& array) {
    return std::all_of(array.begin(), array.end(), [](const Json::Value& v) { return v.is_number(); });
}
}  // namespace

FontAtlas::~FontAtlas() {
    if (texture_ != 0) glDeleteTextures(1, &texture_);
}

bool FontAtlas::Load(std::string_view png, std::string_view metricsJson) {
    std::string error;
    const std::optional<Json::Value> doc = Json::Parse(metricsJson, error);
    if (!doc || !doc->is_object()) return Fail("metrics cannot be read (" + error + ")");
    const Json::Value& m = *doc;
    if (Member(m, "bakeSize", 0.0f) != kBakeSize || Member(m, "padding", 0) != kPadding)
        return Fail("was baked with other settings than this renderer draws with");
    int w = 0, h = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                            static_cast<int>(png.size()), &w, &h, &channels, 1);
    if (pixels == nullptr) return Fail("image cannot be decoded");
    if (w != Member(m, "width", 0) || h != Member(m, "height", 0)) {
        stbi_image_free(pixels);
        return Fail("image does not match its metrics");
    }
    ascent_ = Member(m, "ascent", 0.0f);
    descent_ = Member(m, "descent", 0.0f);
    lineHeight_ = Member(m, "lineHeight", 0.0f);
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const auto glyphs = m.find("glyphs");
    if (glyphs != m.end() && glyphs->is_array()) {
        for (const Json::Value& e : *glyphs) {
            if (!e.is_array() || e.size() != 8 || !e[0].is_number_unsigned() || !AllNumbers(e)) continue;
            const auto cp = e[0].get<uint32_t>();
            const float adv = e[1].get<float>(), xoff = e[2].get<float>(), yoff = e[3].get<float>();
            const float gw = e[4].get<float>(), gh = e[5].get<float>(), px = e[6].get<float>(),
                        py = e[7].get<float>();
            if (px < 0 || py < 0 || px + gw > fw || py + gh > fh) continue;  // outside the image
            Glyph g;
            g.advance = adv;
            g.present = true;
            // stb's y runs down from the baseline; ours runs up.
            g.x0 = xoff;
            g.x1 = xoff + gw;
            g.y0 = -(yoff + gh);
            g.y1 = -yoff;
            g.u0 = px / fw;
            g.u1 = (px + gw) / fw;
            g.v0 = (py + gh) / fh;  // bottom of the glyph
            g.v1 = py / fh;
            if (cp >= kFirst && cp <= kLast)
                ascii_[cp - kFirst] = g;
            else
                others_.emplace_back(cp, g);
        }
    }
    std::sort(others_.begin(), others_.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    if (!ascii_['?' - kFirst].present) {
        stbi_image_free(pixels);
        return Fail("has no '?' to stand in for missing characters");
    }
    kerning_.assign(static_cast<size_t>(kCount * kCount), 0);
    const auto pairs = m.find("kerning");
    if (pairs != m.end() && pairs->is_array()) {
        for (const Json::Value& e : *pairs) {
            if (!e.is_array() || e.size() != 3 || !e[0].is_number_unsigned() || !e[1].is_number_unsigned() ||
                !e[2].is_number())
                continue;
            const auto a = e[0].get<uint32_t>(), b = e[1].get<uint32_t>();
            if (a < kFirst || a > kLast || b < kFirst || b > kLast) continue;
            kerning_[(a - kFirst) * kCount + (b - kFirst)] = e[2].get<float>();
        }
    }

    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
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
