// The home-screen icons: the CPU rasteriser's depth order and coverage, and the rules a
// launcher holds an icon to (a maskable icon is opaque to its edges with the figure inside the
// safe circle; a round one leaves its corners clear).
#include <gtest/gtest.h>

#include <cmath>

#include "app/icons/IconArt.h"
#include "app/icons/SoftwareRaster.h"
#include "engine_test_util.h"

namespace {
const Color kRed{1, 0, 0}, kBlue{0, 0, 1};

// Two triangles covering the left half of an 8x8 target at depths 1 (red) and 2 (blue); the
// blue one also covers the right half.
void DrawPair(SoftwareRaster& r, bool nearFirst, bool flipWinding) {
    auto tri = [&](Vec3 a, Vec3 b, Vec3 c, Color col) {
        Vec3 p[3] = {a, flipWinding ? c : b, flipWinding ? b : c};
        Color cs[3] = {col, col, col};
        r.Triangle(p, cs);
    };
    auto nearTri = [&] { tri({0, 0, 1}, {4, 0, 1}, {0, 8, 1}, kRed); };
    auto farTri = [&] { tri({0, 0, 2}, {8, 0, 2}, {0, 8, 2}, kBlue); };
    if (nearFirst) {
        nearTri();
        farTri();
    } else {
        farTri();
        nearTri();
    }
}

TEST(SoftwareRasterTest, NearerFaceWinsInEitherOrderAndWinding) {
    for (bool nearFirst : {true, false}) {
        for (bool flip : {false, true}) {
            SCOPED_TRACE(testing::Message() << "near first " << nearFirst << ", flipped " << flip);
            SoftwareRaster r(8, 8);
            DrawPair(r, nearFirst, flip);
            EXPECT_EQ(r.At(1, 1), kRed);    // under both: the nearer
            EXPECT_EQ(r.At(4, 2), kBlue);   // beyond the red edge (x + y/2 = 4), inside the blue one
            EXPECT_EQ(r.At(7, 7).a, 0.0f);  // outside both
        }
    }
}

TEST(SoftwareRasterTest, TrianglesOffTheTargetAreClipped) {
    SoftwareRaster r(4, 4);
    Vec3 p[3] = {{-10, -10, 1}, {20, -10, 1}, {-10, 20, 1}};
    Color c[3] = {kRed, kRed, kRed};
    r.Triangle(p, c);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(r.At(x, y), kRed) << x << "," << y;
}

class IconArtTest : public EngineTest {
protected:
    static constexpr int kSize = 96;
};

TEST_F(IconArtTest, MaskableIconIsOpaqueAndKeepsTheFigureInTheSafeCircle) {
    const IconArt::Image full = IconArt::Render(kSize, IconArt::Kind::MASKABLE);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) ASSERT_EQ(full.Alpha(x, y), 255) << x << "," << y;

    const IconArt::Image figure = IconArt::Render(kSize, IconArt::Kind::MASKABLE, false);
    const float centre = kSize * 0.5f, safe = IconArt::kSafeRadius * kSize;
    int covered = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            if (figure.Alpha(x, y) == 0) continue;
            ++covered;
            const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
            ASSERT_LE(d, safe) << "figure pixel " << x << "," << y << " outside the safe circle";
        }
    // The figure fills a good part of the circle, not a speck in its middle.
    EXPECT_GT(covered, 0.25 * 3.14159 * safe * safe);
}

TEST_F(IconArtTest, RoundIconHasClearCornersAndAnOpaqueMiddle) {
    const IconArt::Image img = IconArt::Render(kSize, IconArt::Kind::ROUND);
    for (auto [x, y] : {std::pair{0, 0}, {kSize - 1, 0}, {0, kSize - 1}, {kSize - 1, kSize - 1}})
        EXPECT_EQ(img.Alpha(x, y), 0) << x << "," << y;
    EXPECT_EQ(img.Alpha(kSize / 2, kSize / 2), 255);
    EXPECT_EQ(img.Alpha(kSize / 2, 4), 255);  // the badge reaches almost to the edge
    EXPECT_EQ(img.Alpha(kSize / 2, 0), 0);
}
}  // namespace
