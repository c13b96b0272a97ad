// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/font.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Bytes of the console-data package's default8x16 font, read off the file by hand.
TEST(Font, PinnedGlyphsMatchTheVgaFont) {
    // One pinned glyph: its index in vgaFont and the 16 bytes expected there, one for each pixel
    // row. Empty braces stand for a glyph whose rows are all zero.
    struct Case {
        int code;
        Glyph rows;
    };
    const Case cases[] = {
        {0x00, {}},
        {0x01,
         {0x00, 0x00, 0x7E, 0x81, 0xA5, 0x81, 0x81, 0xBD, 0x99, 0x81, 0x81, 0x7E, 0x00, 0x00, 0x00,
          0x00}},
        {'A',
         {0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0xC6, 0xC6, 0x00, 0x00, 0x00,
          0x00}},
        {0x7F,
         {0x00, 0x00, 0x00, 0x00, 0x10, 0x38, 0x6C, 0xC6, 0xC6, 0xC6, 0xFE, 0x00, 0x00, 0x00, 0x00,
          0x00}},
        {0x80,
         {0x00, 0x00, 0x3C, 0x66, 0xC2, 0xC0, 0xC0, 0xC0, 0xC2, 0x66, 0x3C, 0x0C, 0x06, 0x7C, 0x00,
          0x00}},
        {0xB3,
         {0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18, 0x18,
          0x18}},
        {0xDB,
         {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
          0xFF}},
        {0xFF, {}},
    };
    for (const Case& c : cases) {
        // Compares the whole glyph at once; the message names the code in decimal.
        EXPECT_EQ(vgaFont[c.code], c.rows) << "glyph " << c.code;
    }
}

TEST(Font, BlankAndPrintableGlyphs) {
    // Space is the printable character that must be blank, which is why the loop below starts at
    // 33.
    EXPECT_EQ(vgaFont[' '], Glyph{});
    // Every printable character the logic uses has some pixels, and no two look alike.
    for (int a = 33; a <= 126; ++a) {
        EXPECT_NE(vgaFont[a], Glyph{}) << a;
        // Starting at a + 1 compares each pair once and never a glyph with itself; for a = 126 the
        // loop does not run.
        for (int b = a + 1; b <= 126; ++b) {
            EXPECT_NE(vgaFont[a], vgaFont[b]) << a << " and " << b;
        }
    }
}

TEST(Font, UnicodeCharactersFindTheirCodePageByte) {
    // An empty `code` means that the character has no byte in the code page.
    struct Case {
        uint32_t codePoint;
        std::optional<uint8_t> code;
    };
    // Two characters may share a byte, as 0x00DF and 0x03B2 both give 0xE1. 0x1F600 does not fit
    // in 16 bits and must be refused, not cut down to some other character.
    const Case cases[] = {
        {'A', 'A'},     {0x7F, 0x7F},   {0x00C7, 0x80}, {0x2588, 0xDB}, {0x2502, 0xB3},
        {0x00DF, 0xE1}, {0x03B2, 0xE1}, {0x00A0, 0xFF}, {0x25A0, 0xFE}, {0x20AC, {}},
        {0x00C0, {}},   {0x1F600, {}},  {0xFFFF, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(codePageByte(c.codePoint), c.code) << std::hex << c.codePoint;
    }
    // The table must stay in ascending order of code point, so a new entry belongs in its sorted
    // place and not at the end.
    EXPECT_TRUE(std::is_sorted(
        upperGlyphs.begin(), upperGlyphs.end(),
        [](const UnicodeGlyph& a, const UnicodeGlyph& b) { return a.codePoint < b.codePoint; }));
    for (const UnicodeGlyph& glyph : upperGlyphs) {
        // The table covers only the upper half of the code page. The round trip below also rules
        // out two entries that give one code point different codes.
        EXPECT_GE(glyph.code, 128);
        EXPECT_EQ(codePageByte(glyph.codePoint), glyph.code) << std::hex << glyph.codePoint;
    }
}

} // namespace
