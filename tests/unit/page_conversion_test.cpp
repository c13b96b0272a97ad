// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/page_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Draws known colours on a page, converts them to 32-bit window pixels through a pixel-pair table
// and compares the bytes with colours worked out separately. The conversion tests share one order:
// fill the page, build the table from a palette and a channel layout, convert into a buffer the
// test owns, then read pixels back. Where bytes must stay untouched, the buffer starts out filled
// with 0xEE. The placement arithmetic that yields a scale and offsets has its own table of cases.
constexpr ChannelLayout xrgb{16, 8, 0, 0};

// The x / 8 term shifts the pattern by one at each 8-pixel word. Without it the colours would
// repeat every 16 pixels and two swapped words could go unnoticed: on row 0, x = 16 gives 114 % 16
// = 2, not the 0 found at x = 0.
uint8_t patternColour(int x, int y) {
    return static_cast<uint8_t>((x * 7 + y * 3 + x / 8) % 16);
}

std::unique_ptr<ScreenPage> patternPage() {
    auto page = std::make_unique<ScreenPage>();
    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            putPagePixel(*page, x, y, patternColour(x, y));
        }
    }
    return page;
}

uint32_t pixelAt(const std::vector<unsigned char>& buffer, int pitch, int x, int y) {
    uint32_t pixel;
    // The pitch counts bytes, not pixels. Copying the four bytes avoids reading a uint32_t through
    // a byte pointer. Tests that look only at row 0 may pass a pitch of 0, since y * pitch is 0
    // there anyway.
    std::memcpy(&pixel, &buffer[y * pitch + x * 4], 4);
    return pixel;
}

TEST(PageConversion, EveryPixelTakesItsPaletteColourAndThePaddingIsLeftAlone) {
    const auto page = patternPage();
    const auto table = makePixelPairTable(defaultPalette, xrgb);
    const int pitch = screenWidth * 4 + 24; // a padded row, as surfaces may have
    const int rows = 400;
    // The two spare rows make a write past the last converted row show up as a changed byte
    // instead of running off the buffer.
    std::vector<unsigned char> buffer(pitch * (rows + 2), 0xEE);
    convertPage(page->shared, rows, *table, buffer.data(), pitch);
    for (int y = 0; y < rows; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            const Rgb colour = defaultPalette[patternColour(x, y)];
            // Composed by hand rather than with windowPixel, so the expected value does not depend
            // on the helper. The top byte must come out as 0 for this layout.
            const uint32_t want = uint32_t{colour.red} << 16 | colour.green << 8 | colour.blue;
            ASSERT_EQ(pixelAt(buffer, pitch, x, y), want) << "pixel " << x << "," << y;
        }
        for (int b = screenWidth * 4; b < pitch; ++b) {
            ASSERT_EQ(buffer[y * pitch + b], 0xEE) << "padding of row " << y;
        }
    }
    for (size_t b = static_cast<size_t>(pitch) * rows; b < buffer.size(); ++b) {
        ASSERT_EQ(buffer[b], 0xEE) << "rows below the shown height are not written";
    }
}

TEST(PageConversion, FollowsTheChannelLayoutAndAlpha) {
    auto page = std::make_unique<ScreenPage>();
    putPagePixel(*page, 0, 0, 6);  // brown 170, 85, 0
    putPagePixel(*page, 1, 0, 12); // 255, 85, 85
    // Red sits in the low byte and the constant fills the top one, so brown becomes 0xAA | 0x55 <<
    // 8 | 0 << 16 | 0xFF000000 = 0xFF0055AA. Two different neighbouring colours also show whether
    // a pair comes out in the right order.
    const ChannelLayout abgr{0, 8, 16, 0xFF000000u};
    const auto table = makePixelPairTable(defaultPalette, abgr);
    std::vector<unsigned char> buffer(screenWidth * 4);
    convertPage(page->shared, 1, *table, buffer.data(), screenWidth * 4);
    EXPECT_EQ(pixelAt(buffer, 0, 0, 0), 0xFF0055AAu);
    EXPECT_EQ(pixelAt(buffer, 0, 1, 0), 0xFF5555FFu);
    // This pixel was never drawn: colour 0 is black, yet it still carries the alpha bits.
    EXPECT_EQ(pixelAt(buffer, 0, 2, 0), 0xFF000000u);
}

TEST(PageConversion, ColourBytesAreTakenModulo16) {
    // The page holds only 0..15, but a stray byte must still give a palette colour.
    auto page = std::make_unique<ScreenPage>();
    putPageWord(*page, 0, 0x0000000000001F2Aull); // bytes 0x2A (10) and 0x1F (15)
    const auto table = makePixelPairTable(defaultPalette, xrgb);
    std::vector<unsigned char> buffer(screenWidth * 4);
    convertPage(page->shared, 1, *table, buffer.data(), screenWidth * 4);
    EXPECT_EQ(pixelAt(buffer, 0, 0, 0), windowPixel(defaultPalette[10], xrgb));
    EXPECT_EQ(pixelAt(buffer, 0, 1, 0), windowPixel(defaultPalette[15], xrgb));
}

TEST(PageConversion, UsesThePaletteItIsGiven) {
    std::array<Rgb, 16> palette{};
    for (int i = 0; i < 16; ++i) {
        palette[i] =
            Rgb{static_cast<uint8_t>(i), static_cast<uint8_t>(i * 2), static_cast<uint8_t>(i * 3)};
    }
    auto page = std::make_unique<ScreenPage>();
    for (int x = 0; x < 16; ++x) {
        // Colours run backwards so that a pixel's position never equals its palette index: x = 0
        // takes entry 15, which is 0x0F1E2D.
        putPagePixel(*page, x, 0, static_cast<uint8_t>(15 - x));
    }
    const auto table = makePixelPairTable(palette, xrgb);
    std::vector<unsigned char> buffer(screenWidth * 4);
    convertPage(page->shared, 1, *table, buffer.data(), screenWidth * 4);
    for (int x = 0; x < 16; ++x) {
        const int i = 15 - x;
        EXPECT_EQ(pixelAt(buffer, 0, x, 0), uint32_t(i << 16 | (i * 2) << 8 | i * 3)) << x;
    }
}

TEST(PictureFit, TheLargestWholeScaleCentred) {
    // The smaller of the two whole quotients sets the scale, and half of what remains is the
    // offset, rounded down. For 1920x1080 the quotients are 3 and 2, so the scale is 2, left is
    // (1920 - 1280) / 2 = 320 and top is (1080 - 960) / 2 = 60.
    const struct {
        int surfaceWidth, surfaceHeight, width, height;
        PictureFit fit;
    } cases[] = {
        {640, 480, 640, 480, {1, 0, 0}},       {1280, 1024, 640, 480, {2, 0, 32}},
        {1920, 1080, 640, 480, {2, 320, 60}},  {2560, 1440, 640, 480, {3, 320, 0}},
        {3840, 2160, 640, 480, {4, 640, 120}}, {1366, 768, 640, 480, {1, 363, 144}},
        {1280, 1024, 640, 400, {2, 0, 112}},   {1279, 959, 640, 480, {1, 319, 239}},
    };
    for (const auto& c : cases) {
        const PictureFit fit = fitPicture(c.surfaceWidth, c.surfaceHeight, c.width, c.height);
        EXPECT_EQ(fit.scale, c.fit.scale) << c.surfaceWidth << "x" << c.surfaceHeight;
        EXPECT_EQ(fit.left, c.fit.left) << c.surfaceWidth << "x" << c.surfaceHeight;
        EXPECT_EQ(fit.top, c.fit.top) << c.surfaceWidth << "x" << c.surfaceHeight;
    }
}

TEST(PageConversion, AFittedPageIsEveryPixelAWholeSquareAtItsPlace) {
    // Each surface pixel of the picture is the page pixel it lies over; the padding, the
    // border around the picture and the rows below it keep what they held.
    const auto page = patternPage();
    const auto table = makePixelPairTable(defaultPalette, xrgb);
    for (const PictureFit fit : {PictureFit{1, 3, 2}, PictureFit{2, 0, 32}, PictureFit{3, 5, 1}}) {
        SCOPED_TRACE(testing::Message() << "scale " << fit.scale);
        const int rows = 50;
        const int width = fit.left + screenWidth * fit.scale + 7;
        const int pitch = width * 4 + 12;
        const int height = fit.top + rows * fit.scale + 3;
        std::vector<unsigned char> buffer(static_cast<size_t>(pitch) * height, 0xEE);
        convertPageFitted(page->shared, rows, *table, fit, buffer.data(), pitch);
        for (int y = 0; y < height; ++y) {
            // Running to pitch / 4 takes in the 12 padding bytes as three more pixels, so they are
            // checked together with the border.
            for (int x = 0; x < pitch / 4; ++x) {
                const int pageX = (x - fit.left) / fit.scale;
                const int pageY = (y - fit.top) / fit.scale;
                // The tests against left and top are needed because integer division rounds
                // towards zero: with left 5 and scale 3, x = 4 gives pageX 0, which would pass for
                // the first column.
                const bool inside =
                    x >= fit.left && y >= fit.top && pageX < screenWidth && pageY < rows;
                const uint32_t want =
                    inside ? windowPixel(defaultPalette[patternColour(pageX, pageY)], xrgb)
                           : 0xEEEEEEEEu;
                ASSERT_EQ(pixelAt(buffer, pitch, x, y), want) << "pixel " << x << "," << y;
            }
        }
    }
}

} // namespace
