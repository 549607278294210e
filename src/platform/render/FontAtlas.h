#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/render/FontBakeParams.h"
#include "platform/render/Gl.h"

// The UI font as a signed-distance-field atlas baked at build time (tools/FontBake.cpp), so
// a single texture draws crisp text and outlines at every size the UI asks for and nothing is
// baked at start. Loaded from the packed atlas and its metrics (platform/render/FontPack.h).
class FontAtlas {
public:
    struct Glyph {
        float advance = 0;                     // at the bake size, pixels
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool present = false;
    };
    static constexpr float kBakeSize = FontBakeParams::kBakeSize;
    static constexpr int kPadding = FontBakeParams::kPadding;
    static constexpr float kOnEdge = FontBakeParams::kOnEdge;
    static constexpr float kDistScale = FontBakeParams::kDistScale;

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    // The baked atlas and its metrics, as packed by the bake tool; a bad pair is refused with
    // one log line and the UI draws without text.
    bool Load(std::string_view atlasPack, std::string_view metricsPack);
    bool valid() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }

    // Characters the atlas lacks fall back to '?'.
    const Glyph& Get(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;
    float ascent() const { return ascent_; }    // at the bake size
    float descent() const { return descent_; }  // negative
    float lineHeight() const { return lineHeight_; }

    // Decodes one UTF-8 character at text[i] and advances i; invalid bytes read as '?'.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

private:
    static constexpr uint32_t kFirst = FontBakeParams::kAsciiFirst, kLast = FontBakeParams::kAsciiLast;
    std::array<Glyph, kLast - kFirst + 1> ascii_{};
    std::vector<std::pair<uint32_t, Glyph>> others_;  // sorted by code point
    std::vector<float> kerning_;                      // ASCII pairs, pixels at the bake size
    GLuint texture_ = 0;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};
