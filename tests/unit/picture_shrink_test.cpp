// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/picture_shrink.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PictureShrink, FitsTheLargestSizeOfTheShapeCentred) {
    const struct {
        SurfaceSize surface;
        int height;
        ShrunkFit fit;
    } cases[] = {
        {{320, 240}, 480, {320, 240, 0, 0}},  // half, exactly
        {{400, 240}, 480, {320, 240, 40, 0}}, // wider than the shape: bars left and right
        {{320, 400}, 480, {320, 240, 0, 80}}, // taller: bars above and below
        {{200, 100}, 400, {160, 100, 20, 0}}, // the text screen's shape
        {{1, 1}, 480, {1, 1, 0, 0}},          {{639, 1000}, 480, {639, 479, 0, 260}},
    };
    for (const auto& c : cases) {
        const ShrunkFit fit = shrinkFit(c.surface, 640, c.height);
        const ShrunkFit& want = c.fit;
        EXPECT_EQ(fit.width, want.width) << c.surface.width << "x" << c.surface.height;
        EXPECT_EQ(fit.height, want.height) << c.surface.width << "x" << c.surface.height;
        EXPECT_EQ(fit.left, want.left) << c.surface.width << "x" << c.surface.height;
        EXPECT_EQ(fit.top, want.top) << c.surface.width << "x" << c.surface.height;
    }
}

TEST(PictureShrink, AveragesEachByteOverTheCoveredPixels) {
    // A 4x2 picture into 2x1: each surface pixel averages a 2x2 block, byte by byte.
    const std::vector<uint32_t> picture = {0x00000000, 0x000000FF, 0x10FF0000, 0x10FF0000,
                                           0x00000000, 0x000000FF, 0x10FF0000, 0x1000FF00};
    std::vector<uint32_t> surface(4, 0xDEADBEEF); // 2x2, the second row left alone
    shrinkPicture(picture.data(), 4, 2, {2, 1, 0, 0}, surface.data(), 2 * 4);
    EXPECT_EQ(surface[0], 0x00000080u); // 0, 255, 0, 255 -> 127.5, rounded up
    EXPECT_EQ(surface[1], 0x10BF4000u); // red 255,255,255,0; green 0,0,0,255
    EXPECT_EQ(surface[2], 0xDEADBEEFu);
    EXPECT_EQ(surface[3], 0xDEADBEEFu);
}

TEST(PictureShrink, KeepsAPlainColourExactAndPlacesTheFit) {
    std::vector<uint32_t> picture(640 * 480, 0xFF5555FFu);
    std::vector<uint32_t> surface(300 * 300, 0);
    const ShrunkFit fit = shrinkFit({300, 300}, 640, 480);
    shrinkPicture(picture.data(), 640, 480, fit, surface.data(), 300 * 4);
    int coloured = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            const bool inside = x >= fit.left && x < fit.left + fit.width && y >= fit.top &&
                                y < fit.top + fit.height;
            EXPECT_EQ(surface[static_cast<size_t>(y * 300 + x)], inside ? 0xFF5555FFu : 0u)
                << x << "," << y;
            coloured += inside;
        }
    }
    EXPECT_EQ(coloured, 300 * 225);
}

} // namespace
