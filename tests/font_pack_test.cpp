// The packed UI font: what the bake tool writes is what the renderer reads back, byte for byte
// in the agreed layout, and a pack that is cut short, too long or claims too much is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/render/FontPack.h"

namespace {
// Both tests depend on these counts: two glyphs and one kerning pair make a pack of 116 bytes, and
// the cuts and patches in the refusal test rely on that size. Negative offsets, descent and
// kerning show that signs survive.
FontPack::Metrics SmallMetrics() {
    FontPack::Metrics m;
    m.bakeSize = 32;
    m.padding = 6;
    m.width = 3;
    m.height = 2;
    m.ascent = 25.52f;
    m.descent = -6.483f;
    m.lineHeight = 32;
    // The first glyph starts at column 1 and is 2 wide, so it ends exactly at the atlas width of
    // 3.
    m.glyphs = {{63, 14.32f, -4, -27, 2, 1, 1, 0}, {233, 9.5f, 0, -20, 1, 2, 0, 0}};
    m.kerning = {{65, 86, -1.25f}};
    return m;
}
}  // namespace

TEST(FontPack, MetricsComeBackAsWrittenInTheAgreedLayout) {
    const std::string pack = FontPack::WriteMetrics(SmallMetrics());
    // Tag, 7 header fields, 2 counts, 2 glyphs of 32 bytes, 1 kerning pair of 12.
    ASSERT_EQ(pack.size(), 4u + 7 * 4 + 2 * 4 + 2 * 32 + 12);
    EXPECT_EQ(pack.substr(0, 4), "RFM1");
    // Little-endian: the bake size 32.0f (0x42000000) first, the width (3) third.
    EXPECT_EQ(pack.substr(4, 4), std::string("\x00\x00\x00\x42", 4));
    // Bytes 0-3 are the tag, 4-7 the bake size and 8-11 the padding, so the width starts at 12.
    // The explicit length keeps the zero bytes, where a plain C string would end.
    EXPECT_EQ(pack.substr(12, 4), std::string("\x03\x00\x00\x00", 4));

    FontPack::Metrics m;
    std::string why;
    ASSERT_TRUE(FontPack::ReadMetrics(pack, m, why)) << why;
    EXPECT_EQ(m.bakeSize, 32.0f);
    EXPECT_EQ(m.padding, 6);
    EXPECT_EQ(m.width, 3);
    EXPECT_EQ(m.height, 2);
    // Compared exactly, not within a tolerance: a float must come back with the value it was
    // written with.
    EXPECT_EQ(m.ascent, 25.52f);
    EXPECT_EQ(m.descent, -6.483f);
    EXPECT_EQ(m.lineHeight, 32.0f);
    // An assertion, because the lines below index into the vector.
    ASSERT_EQ(m.glyphs.size(), 2u);
    EXPECT_EQ(m.glyphs[1].codepoint, 233u);
    EXPECT_EQ(m.glyphs[1].advance, 9.5f);
    EXPECT_EQ(m.glyphs[0].xoff, -4);
    EXPECT_EQ(m.glyphs[0].yoff, -27);
    EXPECT_EQ(m.glyphs[0].width, 2);
    EXPECT_EQ(m.glyphs[0].height, 1);
    EXPECT_EQ(m.glyphs[0].x, 1);
    EXPECT_EQ(m.glyphs[1].height, 2);
    ASSERT_EQ(m.kerning.size(), 1u);
    EXPECT_EQ(m.kerning[0].left, 65u);
    EXPECT_EQ(m.kerning[0].right, 86u);
    EXPECT_EQ(m.kerning[0].advance, -1.25f);
}

TEST(FontPack, AtlasRowsComeBackFromTheirDifferences) {
    // Row 0 as it is, row 1 as its difference from row 0 (mod 256).
    const std::vector<uint8_t> pixels = {10, 200, 0, 12, 190, 255};
    const std::string pack = FontPack::WriteAtlas(pixels, 3, 2);
    // Row 1 by hand: 12-10 = 2, 190-200 = -10, which wraps to 246 (0xf6), and 255-0 = 255 (0xff).
    // The total is 12 header bytes plus 6 pixels.
    EXPECT_EQ(pack, std::string("RFA1\x03\x00\x00\x00\x02\x00\x00\x00"
                                "\x0a\xc8\x00"
                                "\x02\xf6\xff",
                                18));
    std::vector<uint8_t> back;
    int w = 0, h = 0;
    std::string why;
    ASSERT_TRUE(FontPack::ReadAtlas(pack, back, w, h, why)) << why;
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(back, pixels);
}

TEST(FontPack, PacksThatAreCutShortTooLongOrClaimTooMuchAreRefused) {
    const std::string metrics = FontPack::WriteMetrics(SmallMetrics());
    const std::string atlas = FontPack::WriteAtlas({1, 2, 3, 4, 5, 6}, 3, 2);
    std::string tooManyGlyphs = metrics;
    // The glyph count follows the tag and seven header fields, 4 + 7 * 4 = 32.
    tooManyGlyphs.replace(32, 4, std::string("\x01\x00\x01\x00", 4));  // 65,537 glyphs
    std::string tooWide = atlas;
    tooWide.replace(4, 4, std::string("\x01\x10\x00\x00", 4));  // 4,097 pixels wide
    struct Case {
        const char* what;
        std::string data;
        bool isMetrics;
    };
    // Cutting 13 bytes removes the 12-byte kerning pair and the last byte of the second glyph. The
    // atlas of no rows has just the length its header implies, so only its zero height can refuse
    // it.
    const Case cases[] = {
        {"empty metrics", "", true},
        {"metrics without their tag", "RFA1" + metrics.substr(4), true},
        {"metrics cut inside the header", metrics.substr(0, 20), true},
        {"metrics cut inside a glyph", metrics.substr(0, metrics.size() - 13), true},
        {"metrics with a byte too many", metrics + '\0', true},
        {"metrics claiming 65,537 glyphs", tooManyGlyphs, true},
        {"empty atlas", "", false},
        {"atlas cut short", atlas.substr(0, atlas.size() - 1), false},
        {"atlas with a byte too many", atlas + '\0', false},
        {"atlas wider than the cap", tooWide, false},
        {"atlas of no rows", std::string("RFA1\x03\x00\x00\x00\x00\x00\x00\x00", 12), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        if (c.isMetrics) {
            FontPack::Metrics m;
            // A marker unlike the 3 in the packs, so a header copied out before the refusal would
            // show.
            m.width = 77;
            EXPECT_FALSE(FontPack::ReadMetrics(c.data, m, why));
            EXPECT_EQ(m.width, 77) << "a refused pack leaves what was there";
        } else {
            std::vector<uint8_t> pixels;
            int w = 0, h = 0;
            EXPECT_FALSE(FontPack::ReadAtlas(c.data, pixels, w, h, why));
            EXPECT_EQ(w, 0);
        }
        // The string is new for each case, so a reason can't be left over from an earlier one.
        EXPECT_FALSE(why.empty());
    }
}
