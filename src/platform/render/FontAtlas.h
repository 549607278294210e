#pragma once
#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/render/Gl.h"

// One TrueType font baked once into a signed-distance-field atlas with stb_truetype, so a
// single texture draws crisp text and outlines at every size the UI asks for.
class FontAtlas {
public:
    struct Glyph {
        float advance = 0;                     // at the bake size, pixels
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // quad relative to the pen on the baseline, y up
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool present = false;
    };
    static constexpr float kBakeSize = 48;  // pixels of em height in the atlas
    static constexpr int kPadding = 8;      // SDF reach beyond the outline, atlas pixels
    static constexpr float kOnEdge = 128;
    static constexpr float kDistScale = kOnEdge / kPadding;  // atlas value per atlas pixel

    FontAtlas() = default;
    ~FontAtlas();
    FontAtlas(const FontAtlas&) = delete;
    FontAtlas& operator=(const FontAtlas&) = delete;

    bool Bake(std::string_view ttf);
    bool valid() const { return texture_ != 0; }
    GLuint texture() const { return texture_; }

    // Unsupported characters fall back to '?'.
    const Glyph& Get(uint32_t codepoint) const;
    float Kerning(uint32_t left, uint32_t right) const;
    float ascent() const { return ascent_; }    // at the bake size
    float descent() const { return descent_; }  // negative
    float lineHeight() const { return lineHeight_; }

    // Decodes one UTF-8 character at text[i] and advances i; invalid bytes read as '?'.
    static uint32_t NextCodepoint(std::string_view text, size_t& i);

private:
    static constexpr uint32_t kFirst = 32, kLast = 255;  // ASCII and Latin-1
    static int Slot(uint32_t codepoint);
    std::array<Glyph, kLast - kFirst + 1 + 8> glyphs_{};
    std::vector<float> kerning_;  // ASCII pairs, pixels at the bake size
    GLuint texture_ = 0;
    float ascent_ = 0, descent_ = 0, lineHeight_ = 0;
};
