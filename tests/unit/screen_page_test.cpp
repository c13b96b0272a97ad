// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/screen_page.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Checks the in-memory screen page, in which eight pixels share one 64-bit word and a changed flag
// tells that the picture has to be shown again. The tests write through the pixel, span, word and
// copy functions, then read back both the pixels and that flag. Resetting a page raises the flag,
// so this helper lowers it afterwards; a flag found raised later then comes from the write under
// test. Tests that follow several writes lower the flag themselves between steps.
std::unique_ptr<ScreenPage> blankPage() {
    auto page = std::make_unique<ScreenPage>();
    resetPage(*page);
    page->shared.changed.store(false);
    return page;
}

TEST(ScreenPage, DefaultPaletteIsThePcTextModePalette) {
    struct Entry {
        int index, red, green, blue;
    };
    const Entry expected[] = {
        {0, 0, 0, 0},      {1, 0, 0, 170},     {2, 0, 170, 0},     {3, 0, 170, 170},
        {4, 170, 0, 0},    {5, 170, 0, 170},   {6, 170, 85, 0},    {7, 170, 170, 170},
        {8, 85, 85, 85},   {9, 85, 85, 255},   {10, 85, 255, 85},  {11, 85, 255, 255},
        {12, 255, 85, 85}, {13, 255, 85, 255}, {14, 255, 255, 85}, {15, 255, 255, 255},
    };
    // This page does not go through resetPage, so the loop also shows that construction alone
    // fills in the default palette.
    const auto page = std::make_unique<ScreenPage>();
    for (const Entry& e : expected) {
        SCOPED_TRACE(e.index);
        EXPECT_EQ(defaultPalette[e.index].red, e.red);
        EXPECT_EQ(defaultPalette[e.index].green, e.green);
        EXPECT_EQ(defaultPalette[e.index].blue, e.blue);
        EXPECT_EQ(page->shared.palette[e.index].red, e.red);
        EXPECT_EQ(page->shared.palette[e.index].green, e.green);
        EXPECT_EQ(page->shared.palette[e.index].blue, e.blue);
    }
}

TEST(ScreenPage, ResetPutsEverythingBack) {
    auto page = std::make_unique<ScreenPage>();
    for (int i = 0; i < pageWords; ++i) {
        // The eight bytes run from 8 to 15, so none of them is zero and a word the reset missed
        // would fail at its first pixel.
        page->shared.pixels[i].store(0x0F0E0D0C0B0A0908ull);
    }
    page->shared.palette[3] = {1, 2, 3};
    page->foregroundColour = 4;
    page->backgroundColour = 5;
    page->cursorRow = 17;
    page->cursorColumn = 80;
    page->cursorHeld = true;
    page->scrollTop = 3;
    page->scrollBottom = 20;
    // Lowered by hand so that the check at the end proves that resetPage raises it.
    page->shared.changed.store(false);

    resetPage(*page);

    for (int y = 0; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            ASSERT_EQ(pagePixel(*page, x, y), 0) << x << "," << y;
        }
    }
    EXPECT_EQ(page->shared.palette[3].red, 0);
    EXPECT_EQ(page->shared.palette[3].green, 170);
    EXPECT_EQ(page->shared.palette[3].blue, 170);
    EXPECT_EQ(page->foregroundColour, 15);
    EXPECT_EQ(page->backgroundColour, 0);
    EXPECT_EQ(page->cursorRow, 1);
    EXPECT_EQ(page->cursorColumn, 1);
    EXPECT_FALSE(page->cursorHeld);
    EXPECT_EQ(page->scrollTop, 1);
    EXPECT_EQ(page->scrollBottom, 29);
    EXPECT_TRUE(page->shared.changed.load());
}

TEST(ScreenPage, PixelsArePackedEightToAWordLeftmostInTheLowestByte) {
    auto page = blankPage();
    putPagePixel(*page, 0, 0, 1);
    putPagePixel(*page, 7, 0, 15);
    putPagePixel(*page, 8, 0, 2);
    putPagePixel(*page, 639, 479, 9);
    putPagePixel(*page, 3, 1, 6);
    // Pixel 0 sits in the lowest byte and pixel 7 in the highest, hence 0x01 at the right end and
    // 0x0F at the left. Pixel (3, 1) goes to byte 3 of the second row's first word: 6 << 24 =
    // 0x06000000.
    EXPECT_EQ(pageWord(*page, 0), 0x0F00000000000001ull);
    EXPECT_EQ(pageWord(*page, 1), 0x02ull);
    EXPECT_EQ(pageWord(*page, wordsPerRow), 0x06000000ull);
    // 639 is 79 * 8 + 7, so the last pixel of the page is the top byte of the last word.
    EXPECT_EQ(pageWord(*page, pageWords - 1), 0x0900000000000000ull);
    EXPECT_EQ(pagePixel(*page, 7, 0), 15);
    EXPECT_EQ(pagePixel(*page, 6, 0), 0);
    EXPECT_EQ(pagePixel(*page, 639, 479), 9);

    // Replacing one pixel keeps its neighbours.
    putPagePixel(*page, 7, 0, 3);
    EXPECT_EQ(pageWord(*page, 0), 0x0300000000000001ull);
}

TEST(ScreenPage, SpansFillExactlyTheirPixels) {
    struct Case {
        int x1, x2;
    };
    // The spans meet the word borders in different ways: 0..7 fills one word, 3..5 stays inside
    // one, 5..12 and 7..8 cross a border, and 630..639 takes the last two pixels of word 78 and
    // all of word 79. Both ends belong to the span.
    const Case cases[] = {{0, 0}, {0, 7}, {3, 5}, {5, 12}, {7, 8}, {0, 639}, {630, 639}, {9, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x1 << ".." << c.x2);
        auto page = blankPage();
        fillPageSpan(*page, c.x1, c.x2, 10, 12);
        // Rows 9 and 11 are read as well, so a fill that runs over into a neighbouring row fails.
        for (int y = 9; y <= 11; ++y) {
            for (int x = 0; x < screenWidth; ++x) {
                const bool inside = y == 10 && x >= c.x1 && x <= c.x2;
                ASSERT_EQ(pagePixel(*page, x, y), inside ? 12 : 0) << x << "," << y;
            }
        }
    }
}

TEST(ScreenPage, ChangedIsRaisedOnlyByWritesThatChangePixels) {
    auto page = blankPage();
    // A blank page is colour 0, so the first three writes store what is already there and must
    // leave the flag down.
    putPagePixel(*page, 5, 5, 0);
    EXPECT_FALSE(page->shared.changed.load()) << "writing black over black";
    fillPageSpan(*page, 0, 639, 7, 0);
    EXPECT_FALSE(page->shared.changed.load()) << "a black span over black";
    putPageWord(*page, 3, 0);
    EXPECT_FALSE(page->shared.changed.load()) << "an unchanged word";

    putPagePixel(*page, 5, 5, 4);
    EXPECT_TRUE(page->shared.changed.load());
    page->shared.changed.store(false);
    putPagePixel(*page, 5, 5, 4);
    EXPECT_FALSE(page->shared.changed.load()) << "the same colour again";
    // Pixel 5 of this row already has colour 4 and the other seven are new, so a span that changes
    // only part of its pixels raises the flag too.
    fillPageSpan(*page, 2, 9, 5, 4);
    EXPECT_TRUE(page->shared.changed.load()) << "a span that paints new pixels";
}

TEST(ScreenPage, CopyMarksTheTargetOnlyWhereItDiffers) {
    auto from = blankPage();
    auto to = blankPage();
    from->cursorRow = 7;
    from->cursorColumn = 80;
    from->cursorHeld = true;
    // The cursor fields differ and are copied, yet they do not raise the flag.
    copyPage(*from, *to);
    EXPECT_FALSE(to->shared.changed.load()) << "same pixels and palette";
    EXPECT_EQ(to->cursorRow, 7);
    EXPECT_EQ(to->cursorColumn, 80);
    EXPECT_TRUE(to->cursorHeld);

    putPagePixel(*from, 100, 200, 11);
    copyPage(*from, *to);
    EXPECT_TRUE(to->shared.changed.load());
    EXPECT_EQ(pagePixel(*to, 100, 200), 11);

    to->shared.changed.store(false);
    // The pixels are equal since the second copy, so only the palette entry can raise the flag
    // here.
    from->shared.palette[0] = {1, 1, 1};
    copyPage(*from, *to);
    EXPECT_TRUE(to->shared.changed.load()) << "a palette change must reach the refresh";
    EXPECT_EQ(to->shared.palette[0].red, 1);
}

// A word of its own for every position, different for every salt from 0 to 15, so that a word
// copied from the wrong place or the wrong page shows.
uint64_t patternWord(int index, int salt) {
    // At one index the salts 3 and 9 used below give different colours: index 5 yields (35 + 3) &
    // 15 = 6 and (35 + 9) & 15 = 12. Indexes 16 apart share a colour, and the XOR with the index
    // tells those words apart.
    return spreadColour(static_cast<uint8_t>((index * 7 + salt) & 15)) ^
           static_cast<uint64_t>(index);
}

void fillWithPattern(ScreenPage& page, int salt) {
    for (int i = 0; i < pageWords; ++i) {
        putPageWord(page, i, patternWord(i, salt));
    }
}

TEST(ScreenPage, CellCopyTakesExactlyTheNamedCellsAndWhatIsKnownOfThem) {
    struct Span {
        int first, last;
    };
    // One cell, part of a row, a span across rows, whole rows, the last cell of the page.
    const Span spans[] = {{0, 0}, {85, 90}, {150, 330}, {800, 959}, {2399, 2399}, {0, 2399}};
    for (const Span& span : spans) {
        SCOPED_TRACE(std::to_string(span.first) + ".." + std::to_string(span.last));
        auto from = blankPage();
        auto to = blankPage();
        fillWithPattern(*from, 3);
        fillWithPattern(*to, 9);
        for (int cell = 0; cell < textRows * textColumns; ++cell) {
            from->cells[cell] = cellContent('a', 1, 2);
            to->cells[cell] = cellContent('b', 3, 4);
        }
        to->cursorRow = 4;
        // Filling the page has raised the flag; it is lowered so that only the copy can raise it.
        to->shared.changed.store(false);
        copyPageCells(*from, *to, span.first, span.last);
        for (int i = 0; i < pageWords; ++i) {
            // A text cell is eight pixels wide, which is one word per pixel row, so a word belongs
            // to exactly one cell and can be judged as a whole.
            const int cell = cellOfWord(i);
            const bool inside = cell >= span.first && cell <= span.last;
            ASSERT_EQ(pageWord(*to, i), patternWord(i, inside ? 3 : 9)) << "word " << i;
        }
        for (int cell = 0; cell < textRows * textColumns; ++cell) {
            const bool inside = cell >= span.first && cell <= span.last;
            ASSERT_EQ(to->cells[cell], inside ? cellContent('a', 1, 2) : cellContent('b', 3, 4))
                << "cell " << cell;
        }
        EXPECT_TRUE(to->shared.changed.load());
        EXPECT_EQ(to->cursorRow, 4) << "the cursor is not the cells'";

        to->shared.changed.store(false);
        // The first copy made pixels and contents equal inside the span, so the second has nothing
        // to change.
        copyPageCells(*from, *to, span.first, span.last);
        EXPECT_FALSE(to->shared.changed.load()) << "copying the same pixels again";
    }
}

} // namespace
