// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/font.h"
#include "console/number_prompt.h"
#include "console/numbers.h"
#include "console/text_console.h"
#include "support/page_reading.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <thread>

namespace {

// Exercises the text console: glyph painting, the cursor, scrolling, number items, the key queue,
// and the replacement of the page while another thread reads it. Many tests take a console already
// switched to the graphics screen, print to it, and read the outcome back from the pixels with
// pagePixel, textAt or cellShowsGlyph and from the cursor with cursorOf. Rows run from 1 to 30 and
// columns from 1 to 80, in cells of 8 by 16 pixels. A character printed in column 80 leaves the
// cursor there as held, and the move to the next row waits until something needs it. The last
// tests run the logic or a refresher on a second thread and coordinate the two through
// ControlRequests.
std::unique_ptr<Console> graphicsConsole() {
    auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    setGraphicsScreen(*console);
    return console;
}

// A snapshot of the cursor for comparisons. With held set, column 80 has already been printed and
// the move down is still owed; without it, column 80 is still free to take a character.
struct Cursor {
    int row, column;
    bool held;
    bool operator==(const Cursor&) const = default;
};

Cursor cursorOf(const Console& console) {
    return {console.page.cursorRow, console.page.cursorColumn, console.page.cursorHeld};
}

// GoogleTest finds this operator through Cursor's own namespace, so it has to stay beside the type
// for failed comparisons to print as, for example, (1,80,held).
std::ostream& operator<<(std::ostream& out, const Cursor& c) {
    return out << "(" << c.row << "," << c.column << (c.held ? ",held)" : ")");
}

// Every pixel of a text row, pixel rows (row - 1) * 16 .. + 15, has this colour.
bool rowIsFilledWith(const ScreenPage& page, int row, uint8_t colour) {
    // Row 29, for example, covers pixel rows 448 to 463.
    for (int y = (row - 1) * 16; y < row * 16; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (pagePixel(page, x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

// A cell painted the plain way: bit 7 - x of glyph row y decides between the two colours.
bool cellShowsGlyph(const ScreenPage& page, int row, int column, uint8_t code, uint8_t fg,
                    uint8_t bg) {
    for (int line = 0; line < 16; ++line) {
        for (int bit = 0; bit < 8; ++bit) {
            const bool set = (vgaFont[code][line] >> (7 - bit)) & 1;
            // Columns and rows count from 1 but pixels from 0, so the cell at row 2, column 58
            // starts at pixel (456, 16).
            if (pagePixel(page, (column - 1) * 8 + bit, (row - 1) * 16 + line) != (set ? fg : bg)) {
                return false;
            }
        }
    }
    return true;
}

TEST(TextConsole, GraphicsScreenStartsBlackWithTheCursorTopLeft) {
    auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    EXPECT_EQ(console->page.shared.height.load(), 400) << "the text screen before the switch";
    // Leaves glyph pixels and a moved cursor behind, so that the black row and the cursor at (1,1)
    // below must come from the switch itself.
    printText(console->page, "junk", false);
    setGraphicsScreen(*console);
    EXPECT_EQ(console->page.shared.height.load(), 480);
    EXPECT_TRUE(rowIsFilledWith(console->page, 1, 0));
    EXPECT_EQ(cursorOf(*console), (Cursor{1, 1, false}));
}

// The coloured span crosses the first two cells. In the first, clear glyph bits must turn to
// background 0 instead of letting colour 6 show through; in the second, starting at x = 8, the
// span must survive.
TEST(TextConsole, PrintingAPaintsItsGlyphOpaqueAtRowOneColumnOne) {
    auto console = graphicsConsole();
    fillPageSpan(console->page, 0, 15, 3, 6); // something under the cell and beside it
    printText(*console, "A", false);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool set = (vgaFont['A'][y] >> (7 - x)) & 1;
            ASSERT_EQ(pagePixel(console->page, x, y), set ? 15 : 0) << x << "," << y;
        }
    }
    EXPECT_EQ(pagePixel(console->page, 8, 3), 6) << "the next cell is untouched";
    EXPECT_EQ(cursorOf(*console), (Cursor{1, 2, false}));
    EXPECT_EQ(textAt(console->page, 1, 1, 1), "A");
}

TEST(TextConsole, FastGlyphPainterMatchesAPlainBitLoopForEveryGlyph) {
    struct Colours {
        uint8_t fg, bg;
    };
    // The pair with two equal colours must give a solid cell, and the pair 0 on 15 shows that
    // colour 0 is painted as a foreground too.
    const Colours pairs[] = {{15, 0}, {0, 15}, {4, 14}, {9, 9}, {1, 8}};
    auto page = std::make_unique<ScreenPage>();
    resetPage(*page);
    for (const Colours& colours : pairs) {
        page->foregroundColour = colours.fg;
        page->backgroundColour = colours.bg;
        for (int code = 0; code < 256; ++code) {
            // Codes 0 to 239 fall on different cells, because 30 and 80 first repeat together
            // after 240. Codes 240 to 255 reuse the cells of 0 to 15, and later colour pairs paint
            // over earlier ones without a reset, so leftovers of an older glyph would be noticed.
            const int row = 1 + code % 30;
            const int column = 1 + code % 80;
            paintCharacter(*page, row, column, static_cast<uint8_t>(code));
            ASSERT_TRUE(cellShowsGlyph(*page, row, column, static_cast<uint8_t>(code), colours.fg,
                                       colours.bg))
                << "glyph " << code << " in " << int(colours.fg) << " on " << int(colours.bg);
        }
    }
}

// The row change after column 80 is deferred, not dropped. Each block starts from a fresh console
// and shows what settles the pending move (a further character, a line end), what leaves it
// pending (an empty print) and what cancels it (clearing the screen).
TEST(TextConsole, HeldCursorAtColumn80) {
    const std::string eighty(80, 'x');
    {
        SCOPED_TRACE("80 characters without a line end hold the cursor at column 80");
        auto console = graphicsConsole();
        printText(*console, eighty, false);
        EXPECT_EQ(cursorOf(*console), (Cursor{1, 80, true}));
        EXPECT_EQ(textAt(console->page, 1, 80, 1), "x");
        EXPECT_EQ(textAt(console->page, 2, 1, 1), " ");
        // The next non-empty print begins on the next row.
        printText(*console, "B", false);
        EXPECT_EQ(textAt(console->page, 2, 1, 2), "B ");
        EXPECT_EQ(textAt(console->page, 1, 80, 1), "x");
        EXPECT_EQ(cursorOf(*console), (Cursor{2, 2, false}));
    }
    {
        SCOPED_TRACE("an empty print without line end keeps the hold");
        auto console = graphicsConsole();
        printText(*console, eighty, false);
        printText(*console, "", false);
        EXPECT_EQ(cursorOf(*console), (Cursor{1, 80, true}));
    }
    {
        SCOPED_TRACE("endLine on a held cursor moves down one row, not two");
        auto console = graphicsConsole();
        printText(*console, eighty, false);
        // The line end uses up the pending move. If it added its own, the cursor would land on row
        // 3.
        endLine(*console);
        EXPECT_EQ(cursorOf(*console), (Cursor{2, 1, false}));
    }
    {
        SCOPED_TRACE("80 characters with a line end move down one row");
        auto console = graphicsConsole();
        printText(*console, eighty, true);
        EXPECT_EQ(cursorOf(*console), (Cursor{2, 1, false}));
    }
    {
        SCOPED_TRACE("81 characters continue at column 1 of the next row");
        auto console = graphicsConsole();
        printText(*console, eighty + "y", false);
        EXPECT_EQ(textAt(console->page, 2, 1, 2), "y ");
        EXPECT_EQ(cursorOf(*console), (Cursor{2, 2, false}));
    }
    {
        SCOPED_TRACE("clearScreen ends the hold");
        auto console = graphicsConsole();
        printText(*console, eighty, false);
        clearScreen(*console);
        EXPECT_EQ(cursorOf(*console), (Cursor{1, 1, false}));
        // If the hold had outlived the clearing, this character would land on row 2.
        printText(*console, "C", false);
        EXPECT_EQ(textAt(console->page, 1, 1, 1), "C");
    }
}

// Puts the letter 'A' + row - 1 into columns 1 and 80 of every row, row 30 included.
void labelEveryRow(Console& console) {
    for (int row = 1; row <= 30; ++row) {
        // Row 1 gets 'A', row 26 'Z', and row 30 gets '^', since 'A' + 29 is character 94.
        const char label = static_cast<char>('A' + row - 1);
        setTextCursor(console, row, 1);
        printText(console, std::string(1, label), false);
        // Printing in column 80 only holds the cursor, and the next setTextCursor ends the hold,
        // so rows 29 and 30 are labelled without causing a scroll.
        setTextCursor(console, row, 80);
        printText(console, std::string(1, label), false);
    }
}

// Row 29 is the last row a line end can reach without scrolling, so from row 28 the cursor moves
// and the labels stay where they are.
TEST(TextConsole, EndLineOnRow28DoesNotScroll) {
    auto console = graphicsConsole();
    labelEveryRow(*console);
    setTextCursor(*console, 28, 10);
    endLine(*console);
    EXPECT_EQ(cursorOf(*console), (Cursor{29, 1, false}));
    for (int row = 1; row <= 30; ++row) {
        EXPECT_EQ(textAt(console->page, row, 1, 1), std::string(1, char('A' + row - 1)));
    }
}

// The scrolling region is rows 1 to 29. Row 1 is lost, rows 2 to 29 move up by one, and row 29 is
// refilled with the background colour. A line end on row 30, below the region, scrolls it as well
// and brings the cursor back up to row 29.
TEST(TextConsole, EndLineOnRows29And30ScrollsRowsTwoTo29) {
    for (int startRow : {29, 30}) {
        SCOPED_TRACE(startRow);
        auto console = graphicsConsole();
        labelEveryRow(*console);
        // Set only after labelling, so the labels stand on colour 0 and the freed row can be told
        // apart from a row that was merely blank.
        console->page.backgroundColour = 1; // the fill colour of the freed row
        setTextCursor(*console, startRow, 10);
        endLine(*console);
        EXPECT_EQ(cursorOf(*console), (Cursor{29, 1, false}));
        for (int row = 1; row <= 28; ++row) {
            // Row 1 now shows 'B', the former label of row 2, and row 28 shows the former label of
            // row 29.
            const std::string moved(1, char('A' + row));
            EXPECT_EQ(textAt(console->page, row, 1, 1), moved) << "row " << row;
            EXPECT_EQ(textAt(console->page, row, 80, 1), moved) << "row " << row;
        }
        EXPECT_TRUE(rowIsFilledWith(console->page, 29, 1));
        EXPECT_EQ(textAt(console->page, 30, 1, 1), "^") << "row 30 stays";
        EXPECT_EQ(textAt(console->page, 30, 80, 1), "^");
    }
}

// One expected answer of cellsReachedByPrint: the inclusive range of cells that printing length
// characters from start may change. Cell numbers run from 0 to 2399.
struct ReachCase {
    Cursor start;
    size_t length;
    int first, last; // cells, (row - 1) * 80 + column - 1
};

// The start cell is always part of the span, even for an empty print or a held cursor whose
// character goes to the next row. From (28,75) eight characters reach 27 * 80 + 74 = 2234 to 2241,
// the last two on row 29. Once the print scrolls, the span grows to the whole region, cells 0 to
// 2319.
const ReachCase reachCases[] = {
    {{1, 1, false}, 0, 0, 0},
    {{1, 1, false}, 1, 0, 0},
    {{1, 1, false}, 80, 0, 79},
    {{1, 1, false}, 81, 0, 80},
    {{1, 80, true}, 1, 79, 80},
    {{28, 75, false}, 8, 2234, 2241},
    {{29, 75, false}, 6, 2314, 2319},
    {{29, 75, false}, 7, 0, 2319},    // the seventh ends row 29: the region scrolls
    {{29, 80, true}, 1, 0, 2319},     // the held cursor moves down first
    {{30, 1, false}, 80, 2320, 2399}, // below the region, within its row
    {{30, 1, false}, 81, 0, 2399},    // ...and past it: row 30 and the whole region
};

TEST(TextConsole, CellsReachedByPrintFromEachStart) {
    for (const ReachCase& c : reachCases) {
        SCOPED_TRACE(testing::Message() << c.start << " length " << c.length);
        auto console = graphicsConsole();
        // The fields are set directly because setTextCursor would end a hold, and reaching one by
        // printing would alter the page first.
        console->page.cursorRow = static_cast<int16_t>(c.start.row);
        console->page.cursorColumn = static_cast<int16_t>(c.start.column);
        console->page.cursorHeld = c.start.held;
        const CellSpan span = cellsReachedByPrint(console->page, c.length);
        EXPECT_EQ(span.first, c.first);
        EXPECT_EQ(span.last, c.last);
    }
}

// Printing from anywhere, held or not, leaves every cell outside the span as it was, even where
// it scrolls; and the span ends at the last character's cell unless the print scrolled.
TEST(TextConsole, PrintChangesNothingOutsideTheCellsItReaches) {
    auto original = std::make_unique<ScreenPage>();
    // A page word covers 8 pixels, so 80 words make a pixel row and 80 * 16 = 1280 words a text
    // row. Words 0 to 1279 are mixed with 1, the next 1280 with 2, and so on.
    for (int i = 0; i < pageWords; ++i) {
        // Unlike any glyph and different in every text row, so that a scroll shows.
        putPageWord(*original, i, 0x0F0E0D0C0B0A0908ull ^ static_cast<uint64_t>(i / 1280 + 1));
    }
    auto page = std::make_unique<ScreenPage>();
    std::string text;
    // The characters run from '!' to 'z' and contain no blank, and 300 of them are enough for the
    // longest length tried below, 255.
    for (int i = 0; i < 300; ++i) {
        text += static_cast<char>('!' + i % 90);
    }
    for (int row : {1, 2, 27, 28, 29, 30}) {
        for (int column : {1, 2, 40, 79, 80}) {
            for (bool held : {false, true}) {
                // A hold exists only at column 80, so other columns are tried without one.
                if (held && column != 80) {
                    continue;
                }
                for (size_t length : {0, 1, 2, 79, 80, 81, 159, 160, 161, 255}) {
                    SCOPED_TRACE(testing::Message()
                                 << (Cursor{row, column, held}) << " length " << length);
                    // Every combination starts from the untouched pattern. The cursor is set after
                    // the copy, so its position does not depend on what copyPage does with it.
                    copyPage(*original, *page);
                    page->cursorRow = static_cast<int16_t>(row);
                    page->cursorColumn = static_cast<int16_t>(column);
                    page->cursorHeld = held;
                    // Has to be asked before printing, because the answer depends on the cursor
                    // that the print then moves.
                    const CellSpan span = cellsReachedByPrint(*page, length);
                    printText(*page, std::string_view(text).substr(0, length), false);
                    for (int i = 0; i < pageWords; ++i) {
                        const int cell = cellOfWord(i);
                        if (cell < span.first || cell > span.last) {
                            ASSERT_EQ(pageWord(*page, i), pageWord(*original, i))
                                << "cell " << cell;
                        }
                    }
                    // Without a scroll, at most 255 characters plus the start cell are reached,
                    // far below the 29 * 80 = 2320 cells of the region, so the size of the span
                    // alone tells whether the print scrolled.
                    const bool scrolled = span.last - span.first + 1 >= 29 * textColumns;
                    if (length > 0 && !scrolled) {
                        // A held cursor still stands on the last character, in column 80.
                        // Otherwise it stands one past it: after one character from (1,1) it is at
                        // column 2, and 2 - 2 gives cell 0. An empty print is excluded because it
                        // has no last character.
                        const int lastCell =
                            page->cursorHeld
                                ? (page->cursorRow - 1) * textColumns + 79
                                : (page->cursorRow - 1) * textColumns + page->cursorColumn - 2;
                        EXPECT_EQ(span.last, lastCell);
                    }
                }
            }
        }
    }
}

// An item moves to a new row if column + length - 1 exceeds 80. From column 75, six characters end
// exactly at 80 and stay, while ten would end at 84 and break. At column 1 a break would gain
// nothing, so 100 characters start in place and wrap to column 21 of the next row.
TEST(TextConsole, ItemsBreakOnlyWhenTheyWouldPassColumn80) {
    struct Case {
        int column;
        int length;
        Cursor start; // where the item's first character lands
        Cursor after;
    };
    const Case cases[] = {
        {75, 10, {4, 1, false}, {4, 11, false}}, {75, 6, {3, 75, false}, {3, 80, true}},
        {71, 10, {3, 71, false}, {3, 80, true}}, {1, 100, {3, 1, false}, {4, 21, false}},
        {80, 1, {3, 80, false}, {3, 80, true}},  {80, 2, {4, 1, false}, {4, 3, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " characters at column " << c.column);
        auto console = graphicsConsole();
        setTextCursor(*console, 3, c.column);
        printTextItem(*console, std::string(c.length, '#'));
        EXPECT_EQ(textAt(console->page, c.start.row, c.start.column, 1), "#");
        EXPECT_EQ(cursorOf(*console), c.after);
    }
}

TEST(TextConsole, HeldCursorSkipsTheRoomTestAndSetTextCursorEndsTheHold) {
    auto console = graphicsConsole();
    setTextCursor(*console, 3, 75);
    printTextItem(*console, "123456");
    ASSERT_EQ(cursorOf(*console), (Cursor{3, 80, true}));
    // The pending move already gives this item a fresh row, so it starts on row 4 and not a row
    // further down.
    printTextItem(*console, "abc");
    EXPECT_EQ(textAt(console->page, 4, 1, 4), "abc ");
    EXPECT_EQ(textAt(console->page, 3, 75, 6), "123456");

    // Creates the hold again so that setTextCursor has one to end. Were it kept, the 'z' would go
    // to row 11 and not to (10,80).
    setTextCursor(*console, 3, 75);
    printTextItem(*console, "123456");
    setTextCursor(*console, 10, 80);
    EXPECT_EQ(cursorOf(*console), (Cursor{10, 80, false}));
    printText(*console, "z", false);
    EXPECT_EQ(textAt(console->page, 10, 80, 1), "z");
    EXPECT_EQ(textAt(console->page, 11, 1, 1), " ");
}

// A number item is the number's text followed by one blank. For 94 that is a sign position, two
// digits and the blank: columns 58 to 61, leaving the cursor at 62. The separate blank item then
// fills column 62.
TEST(TextConsole, NumberItemCarriesItsBlank) {
    auto console = graphicsConsole();
    setTextCursor(*console, 2, 58);
    fillPageSpan(console->page, 0, 639, 16 + 8, 3); // stale pixels the item must erase
    printNumberItem(*console, 94);
    EXPECT_EQ(cursorOf(*console), (Cursor{2, 62, false}));
    printTextItem(*console, " ");
    EXPECT_EQ(cursorOf(*console), (Cursor{2, 63, false}));
    EXPECT_TRUE(cellShowsGlyph(console->page, 2, 58, ' ', 15, 0));
    EXPECT_TRUE(cellShowsGlyph(console->page, 2, 59, '9', 15, 0));
    EXPECT_TRUE(cellShowsGlyph(console->page, 2, 60, '4', 15, 0));
    EXPECT_TRUE(cellShowsGlyph(console->page, 2, 61, ' ', 15, 0));
    EXPECT_TRUE(cellShowsGlyph(console->page, 2, 62, ' ', 15, 0));
    // Column 63 begins at x = 62 * 8 = 496, where the stale line must still show.
    EXPECT_EQ(pagePixel(console->page, 62 * 8, 16 + 8), 3) << "column 63 untouched";

    // The room test counts the blank: " 94 " is 4 characters, so at column 78 it breaks.
    setTextCursor(*console, 5, 78);
    printNumberItem(*console, 94);
    EXPECT_EQ(textAt(console->page, 6, 1, 4), " 94 ");
    // Here 77 + 4 - 1 = 80, so the item just fits, and its trailing blank leaves the cursor held.
    setTextCursor(*console, 7, 77);
    printNumberItem(*console, 94);
    EXPECT_EQ(textAt(console->page, 7, 77, 4), " 94 ");
    EXPECT_EQ(cursorOf(*console), (Cursor{7, 80, true}));
}

// The text of a row's last number is kept with its value: a changed value, one of another
// sign or zero of the other sign, and two numbers that share a row, each print their own.
TEST(TextConsole, NumberItemsPrintTheirOwnValueEveryTime) {
    auto console = graphicsConsole();
    // Neighbours in this list repeat a value, flip its sign or change its length, so text kept
    // from the previous item would show up if it were reused for the wrong value. Both zeros print
    // the same text.
    const float values[] = {5, 5, -5, 0, -0.0f, 5, 1234567, 0.5f, 0.5f, 5};
    for (const float value : values) {
        SCOPED_TRACE(value);
        setTextCursor(*console, 28, 2);
        // The stars reveal the exact width of the item: digits left from a longer number cannot
        // pass unnoticed, and neither can a blank too many.
        printText(*console, std::string(20, '*'), false);
        setTextCursor(*console, 28, 2);
        printNumberItem(*console, value);
        const std::string item = numberText(value) + ' ';
        EXPECT_EQ(textAt(console->page, 28, 2, 20), item + std::string(20 - item.size(), '*'));
    }
    const struct {
        float first, second;
        const char* shown; // columns 2 to 18
    } pairs[] = {{1, -10, " 1           -10 "},
                 {2, -20, " 2           -20 "},
                 {2, -20, " 2           -20 "},
                 {10, 5, " 10           5  "}};
    // The row is not cleared between pairs. In the last one, " 5 " covers only columns 15 to 17,
    // and the blank in column 18 is what the previous "-20 " left there.
    for (const auto& pair : pairs) {
        SCOPED_TRACE(pair.shown);
        setTextCursor(*console, 28, 2);
        printNumberItem(*console, pair.first);
        advanceToZone(*console);
        printNumberItem(*console, pair.second);
        EXPECT_EQ(textAt(console->page, 28, 2, 17), pair.shown);
    }
}

// Zones start at columns 1, 15, 29, 43 and 57, and a cursor already on a start goes on to the
// next. From 57 onwards no further start follows and the cursor stops at column 80, still free:
// from 57 that takes 23 blanks.
TEST(TextConsole, AdvanceToZone) {
    struct Case {
        int from;
        int to;
    };
    const Case cases[] = {{1, 15},  {8, 15},  {14, 15}, {15, 29}, {29, 43}, {43, 57},
                          {57, 80}, {58, 80}, {60, 80}, {71, 80}, {79, 80}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        auto console = graphicsConsole();
        setTextCursor(*console, 4, 1);
        printText(*console, std::string(80, '*'), false);
        // Printing 80 stars left the cursor held; this ends the hold as well as choosing the start
        // column.
        setTextCursor(*console, 4, c.from);
        advanceToZone(*console);
        EXPECT_EQ(console->page.cursorRow, 4);
        EXPECT_EQ(console->page.cursorColumn, c.to);
        EXPECT_FALSE(console->page.cursorHeld);
        // The blanks erase what stood in their cells; nothing else changes.
        const int blanks = c.to - c.from;
        // The stars resume at column c.to itself: the blanks stop one short of the cursor's new
        // cell.
        EXPECT_EQ(textAt(console->page, 4, 1, 80), std::string(c.from - 1, '*') +
                                                       std::string(blanks, ' ') +
                                                       std::string(80 - c.to + 1, '*'));
    }
}

TEST(TextConsole, AdvanceToZoneAtTheEndOfTheRow) {
    {
        SCOPED_TRACE("from column 80 one blank fills it and holds");
        auto console = graphicsConsole();
        setTextCursor(*console, 4, 80);
        printText(*console, "*", false); // now held at column 80
        // Keeps the star but drops the hold, so that advanceToZone finds column 80 free and has
        // something to erase.
        setTextCursor(*console, 4, 80);
        advanceToZone(*console);
        EXPECT_EQ(cursorOf(*console), (Cursor{4, 80, true}));
        EXPECT_EQ(textAt(console->page, 4, 80, 1), " ");
    }
    {
        SCOPED_TRACE("a held cursor only goes to the next row");
        auto console = graphicsConsole();
        setTextCursor(*console, 4, 80);
        printText(*console, "*", false);
        advanceToZone(*console);
        EXPECT_EQ(cursorOf(*console), (Cursor{5, 1, false}));
        EXPECT_EQ(textAt(console->page, 4, 80, 1), "*");
        EXPECT_EQ(textAt(console->page, 5, 1, 1), " ");
    }
}

// A refused position raises pending error 5, makes the end of the step due and leaves the cursor
// alone, hold included. Row 70000 would not even fit the 16-bit cursor fields. The console is new
// for each case, so an error left pending cannot leak into the next one.
TEST(TextConsole, SetTextCursorAcceptsRows1To30AndColumns1To80) {
    struct Case {
        int row, column;
        bool valid;
    };
    const Case cases[] = {{1, 1, true},   {30, 1, true},  {30, 80, true},   {29, 80, true},
                          {31, 1, false}, {0, 5, false},  {5, 0, false},    {5, 81, false},
                          {-1, 1, false}, {1, -3, false}, {70000, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.row << "," << c.column);
        auto console = graphicsConsole();
        setTextCursor(*console, 3, 75);
        // Starting from a hold lets a refused call show that it did not end it, while an accepted
        // one must.
        printText(*console, "123456", false); // held at (3, 80)
        setTextCursor(*console, c.row, c.column);
        if (c.valid) {
            EXPECT_EQ(pendingError(*console), 0);
            EXPECT_EQ(cursorOf(*console), (Cursor{c.row, c.column, false}));
        } else {
            EXPECT_EQ(pendingError(*console), 5);
            EXPECT_TRUE(console->answers.stepEndDue());
            EXPECT_EQ(cursorOf(*console), (Cursor{3, 80, true}));
        }
    }
}

// The first character is a minus sign or, for values not below zero, a blank; negative zero counts
// as zero. Whole numbers of up to seven digits are written out, and 10000000 is the first to
// switch to an exponent. More digits are rounded to seven, so 12345678 becomes 1.234568E+07. The
// input 1.0e-45 is stored as the smallest float, hence 1.401298E-45.
TEST(TextConsole, NumberText) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {94.0f, " 94"},
        {-6.0f, "-6"},
        {10000.0f, " 10000"},
        {-20000.0f, "-20000"},
        {1234567.0f, " 1234567"},
        {-9999999.0f, "-9999999"},
        {1.0f, " 1"},
        {100.0f, " 100"},
        {-1.0f, "-1"},
        {10.0f, " 10"},
        {99.0f, " 99"},
        {999.0f, " 999"},
        {4321.0f, " 4321"},
        {-654321.0f, "-654321"},
        // Values the logic never prints: seven significant digits, no leading zero.
        {0.5f, " .5"},
        {-0.25f, "-.25"},
        {1.5f, " 1.5"},
        {10000000.0f, " 1E+07"},
        {12345678.0f, " 1.234568E+07"},
        {-3.4028235e38f, "-3.402823E+38"},
        {1.0e-45f, " 1.401298E-45"},
        {std::numeric_limits<float>::infinity(), " Inf"},
        {-std::numeric_limits<float>::infinity(), "-Inf"},
        {std::numeric_limits<float>::quiet_NaN(), " NaN"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(numberText(c.value), c.text) << c.value;
    }
}

TEST(TextConsole, TextEquals) {
    using namespace std::string_literals;
    struct Case {
        std::string a, b;
        bool equal;
    };
    // Comparison is by length and by byte, so case matters and a prefix is not equal. The s suffix
    // keeps the zero byte; a plain literal would be cut off at it. "\0H" is also the text readKey
    // gives for character 0 with scan code 72.
    const Case cases[] = {
        {"t", "T", false},      {"", "t", false},     {"t", "", false},
        {"", "", true},         {"t", "t", true},     {"\0H"s, "\0H"s, true},
        {"\0H"s, "\0"s, false}, {"\0H"s, "H", false}, {"ab", "abc", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textEquals(c.a, c.b), c.equal) << "'" << c.a << "' '" << c.b << "'";
    }
}

// Reading does not wait for a key: with nothing queued it sleeps once for 0 milliseconds, which
// lets other threads run when a caller polls in a loop.
TEST(ReadKey, EmptyQueueGivesTheEmptyTextAndYields) {
    auto console = graphicsConsole();
    int yields = 0;
    console->services.sleepMilliseconds = [&](unsigned ms) { yields += ms == 0; };
    EXPECT_EQ(readKey(*console), "");
    EXPECT_EQ(yields, 1);
}

// A key is stored as character and scan code. A non-zero character comes back alone and its scan
// code is dropped; character 0 comes back as a zero byte followed by the scan code, if there is
// one.
TEST(ReadKey, CharactersAndExtendedCodes) {
    using namespace std::string_literals;
    auto console = graphicsConsole();
    ASSERT_TRUE(storeKey(console->keys, {'t', 20}));
    ASSERT_TRUE(storeKey(console->keys, {0, 72}));
    ASSERT_TRUE(storeKey(console->keys, {0, 0}));
    ASSERT_TRUE(storeKey(console->keys, {13, 28}));
    EXPECT_EQ(readKey(*console), "t");
    EXPECT_EQ(readKey(*console), "\0\x48"s);
    EXPECT_EQ(readKey(*console), "\0"s) << "no character and no scan code: one zero byte";
    EXPECT_EQ(readKey(*console), "\r");
    EXPECT_EQ(readKey(*console), "");
}

TEST(ReadKey, AtMostFifteenKeysWaitAndComeBackInOrder) {
    auto console = graphicsConsole();
    int stored = 0;
    for (int i = 0; i < 20; ++i) {
        stored += storeKey(console->keys, {static_cast<uint8_t>('a' + i), 0});
    }
    // The queue refuses new keys when full and does not overwrite old ones: 'a' to 'o' are kept
    // and the last five are turned away.
    EXPECT_EQ(stored, 15);
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(readKey(*console), std::string(1, static_cast<char>('a' + i)));
    }
    EXPECT_EQ(readKey(*console), "");
    // The ring goes round: more keys fit once they have been read.
    for (int round = 0; round < 40; ++round) {
        ASSERT_TRUE(storeKey(console->keys, {static_cast<uint8_t>('0' + round % 10), 0}));
        ASSERT_EQ(readKey(*console), std::string(1, static_cast<char>('0' + round % 10)));
    }
}

TEST(ReadKey, KeysCrossThreadsInOrder) {
    auto console = graphicsConsole();
    constexpr int total = 20000;
    std::thread window([&] {
        // The counter advances only when the key was accepted, so a full queue delays a key but
        // never skips it. Characters run from 1 to 200; 0 is avoided because readKey treats it as
        // an extended key.
        for (int i = 0; i < total;) {
            if (storeKey(console->keys, {static_cast<uint8_t>(1 + i % 200), 0})) {
                ++i;
            } else {
                std::this_thread::yield();
            }
        }
    });
    console->services.sleepMilliseconds = [](unsigned) { std::this_thread::yield(); };
    for (int i = 0; i < total;) {
        const Text key = readKey(*console);
        // An empty text means the queue had nothing yet, so the expected position must not move
        // on.
        if (key.empty()) {
            continue;
        }
        ASSERT_EQ(key, std::string(1, static_cast<char>(1 + i % 200))) << i;
        ++i;
    }
    window.join();
}

// The letters x and y are refused, so the entry is 12. Accepting it with the return key also ends
// the line, which puts the cursor on row 2.
TEST(ReadNumber, RedrawingARefusedKeyLeavesTheRefreshedPageAlone) {
    // The window reads the visible page, palette included, while the entry redraws it; the
    // redraw must not write what it does not change (ThreadSanitizer shows it if it does).
    auto console = graphicsConsole();
    const std::string keys = "1x2y\r";
    size_t next = 0;
    // Runs on the reading thread and supplies one key per wait, so the entry is handled and
    // redrawn key by key while the other thread keeps reading the page.
    console->services.waitForKey = [&] {
        if (next < keys.size()) {
            storeKey(console->keys, {static_cast<uint8_t>(keys[next++]), 0});
        }
    };
    std::atomic<bool> quit{false};
    std::thread refresher([&] {
        while (!quit.load()) {
            unsigned sum = 0;
            for (const Rgb& colour : console->page.shared.palette) {
                sum += colour.red + colour.green + colour.blue;
            }
            // Samples every 97th word, which keeps a pass short while still touching the whole
            // length of the page.
            for (int i = 0; i < pageWords; i += 97) {
                sum += static_cast<unsigned>(pageWord(console->page, i));
            }
            // The volatile store keeps the compiler from dropping the reads, without which there
            // would be nothing to conflict with the redraw.
            volatile unsigned sink = sum;
            (void)sink;
        }
    });
    const float value = readNumber(*console);
    quit.store(true);
    refresher.join();
    EXPECT_EQ(value, 12.0f);
    EXPECT_EQ(textAt(console->page, 1, 1, 3), "12 ");
    EXPECT_EQ(cursorOf(*console), (Cursor{2, 1, false}));
}

// A stand-in for the window's refresh: reads the whole page each pass unless a pause is
// requested, acknowledging the request at the start and the end of a pass.
struct TestRefresher {
    Console& console;
    std::atomic<bool> quit{false};
    std::atomic<int> passes{0};
    std::atomic<int> tornPasses{0};
    std::atomic<int> acknowledgements{0};
    std::thread thread;

    // The thread starts in the constructor body, when the atomics it uses are initialised. The
    // console is held by reference and has to outlive this object.
    explicit TestRefresher(Console& c) : console(c) {
        thread = std::thread([this] { run(); });
    }
    // The flag has to be set before joining, or run would never leave its loop. Joining here also
    // ensures the thread has stopped before the members it uses are destroyed.
    ~TestRefresher() {
        quit.store(true);
        thread.join();
    }
    void run() {
        while (!quit.load()) {
            // Asking is itself the acknowledgement: a false answer tells a waiting switch that
            // this thread is not reading, so the page must not be touched until a later call
            // returns true.
            if (!ControlRequests(console.flags).refreshMayRun()) {
                ++acknowledgements;
                std::this_thread::yield();
                continue;
            }
            // The test only ever fills the whole page with one colour between switches, so a
            // pass that sees two different words read the page while it was being replaced.
            const uint64_t first = pageWord(console.page, 0);
            bool torn = false;
            for (int i = 0; i < pageWords; ++i) {
                torn |= pageWord(console.page, i) != first;
                // Giving up the processor in the middle of a pass makes it likelier that a switch
                // which did not wait would land there and be seen as torn.
                if (i % 4096 == 0) {
                    std::this_thread::yield();
                }
            }
            // The palette is read without a lock as well.
            volatile uint8_t white = console.page.shared.palette[15].red;
            (void)white;
            // Counted before passes is raised, so a test that has seen the pass counter grow also
            // sees whether that pass was torn.
            tornPasses += torn;
            ++passes;
            // Asking again at the end of a pass lets a waiting switch go ahead at once instead of
            // after another round of the loop.
            if (!ControlRequests(console.flags).refreshMayRun()) {
                ++acknowledgements;
            }
        }
    }
};

// No refresher thread runs here. The test attaches one in name and plays its part itself, so it
// decides exactly when the pause is acknowledged.
TEST(SetGraphicsScreen, WaitsForTheRefresherToPause) {
    auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    console->services.sleepMilliseconds = [](unsigned) { std::this_thread::yield(); };
    ControlRequests(console->flags).attachRefresher();
    for (int i = 0; i < pageWords; ++i) {
        console->page.shared.pixels[i].store(spreadColour(7));
    }

    std::atomic<bool> done{false};
    std::thread logic([&] {
        setGraphicsScreen(*console);
        done.store(true);
    });
    // Checking done as well ends the loop if the switch returns without ever asking for a pause;
    // the expectations below then report it.
    while (!ControlRequests(console->flags).pageReplacementPending() && !done.load()) {
        std::this_thread::yield();
    }
    // Gives the logic thread ample chances to go on too early before the checks look.
    for (int i = 0; i < 1000; ++i) {
        std::this_thread::yield();
    }
    EXPECT_FALSE(done.load()) << "returned before the refresher paused";
    EXPECT_EQ(pageWord(console->page, 0), spreadColour(7)) << "page replaced before the pause";
    // This call is the acknowledgement the logic thread is waiting for, so it has to come after
    // the checks on the old page and before the join.
    EXPECT_FALSE(ControlRequests(console->flags).refreshMayRun()) << "the refresher pauses";
    logic.join();
    EXPECT_TRUE(done.load());
    EXPECT_FALSE(ControlRequests(console->flags).pageReplacementPending()) << "request withdrawn";
    EXPECT_EQ(pageWord(console->page, 0), 0u);
    EXPECT_EQ(console->page.shared.height.load(), 480);
}

TEST(SetGraphicsScreen, NeverReplacesThePageWhileTheRefresherReads) {
    auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    console->services.sleepMilliseconds = [](unsigned) { std::this_thread::yield(); };
    ControlRequests(console->flags).attachRefresher();
    // Declared after the console, so it is destroyed and its thread joined before the console goes
    // away.
    TestRefresher refresher(*console);
    for (int round = 0; round < 200; ++round) {
        for (int i = 0; i < pageWords; ++i) {
            console->page.shared.pixels[i].store(spreadColour(5), std::memory_order_relaxed);
        }
        // Let a pass start on the filled page before the switch.
        const int seen = refresher.passes.load();
        while (refresher.passes.load() == seen) {
            std::this_thread::yield();
        }
        // Filling itself may be seen half done; only the switch is under test.
        refresher.tornPasses.store(0);
        // Taken before the switch, so that a higher count afterwards proves the refresher was
        // asked to pause during it.
        const int acknowledged = refresher.acknowledgements.load();
        setGraphicsScreen(*console);
        ASSERT_GT(refresher.acknowledgements.load(), acknowledged) << "the switch waited";
        // Waits for one more pass to finish, so that a pass which overlapped the switch has been
        // counted before tornPasses is checked.
        const int after = refresher.passes.load();
        while (refresher.passes.load() < after + 1) {
            std::this_thread::yield();
        }
        ASSERT_EQ(refresher.tornPasses.load(), 0) << "round " << round;
    }
}

// Nothing ever acknowledges the pause here, so the stop request is the only way out of the wait.
// It must leave setGraphicsScreen without returning normally, withdraw the pending request and
// keep the old page.
TEST(SetGraphicsScreen, GivesWayToAStopWhileWaiting) {
    auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    console->services.sleepMilliseconds = [](unsigned) { std::this_thread::yield(); };
    ControlRequests(console->flags).attachRefresher();
    console->page.shared.pixels[0].store(spreadColour(7));
    // A plain bool is enough because it is read only after the join, unlike done in the first
    // switching test, which is read while the thread runs.
    bool returned = false;
    std::thread logic([&] {
        // runLogic takes in the stop that unwinds setGraphicsScreen and marks the logic as
        // finished, so the thread ends normally and can be joined.
        console->answers.runLogic([&] {
            setGraphicsScreen(*console);
            returned = true;
        });
    });
    while (!ControlRequests(console->flags).pageReplacementPending()) {
        std::this_thread::yield();
    }
    ControlRequests(console->flags).requestStop();
    logic.join();
    EXPECT_FALSE(returned);
    EXPECT_TRUE(ControlRequests(console->flags).logicFinished());
    EXPECT_FALSE(ControlRequests(console->flags).pageReplacementPending());
    EXPECT_EQ(pageWord(console->page, 0), spreadColour(7)) << "the page was left alone";
}

} // namespace
