// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "text_console.h"

#include "font.h"
#include "numbers.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// Byte i of entry b is 1 where bit 7 - i of b is set: a glyph row spread over eight pixels,
// leftmost pixel in the lowest byte.
constexpr std::array<uint64_t, 256> makeGlyphExpansion() {
    std::array<uint64_t, 256> table{};
    for (int bits = 0; bits < 256; ++bits) {
        uint64_t word = 0;
        for (int i = 0; i < 8; ++i) {
            if (bits & (0x80 >> i)) {
                word |= uint64_t{1} << (8 * i);
            }
        }
        table[bits] = word;
    }
    return table;
}
constexpr std::array<uint64_t, 256> glyphExpansion = makeGlyphExpansion();

constexpr int zoneWidth = 14;

constexpr std::array<char, textColumns> blankChars = [] {
    std::array<char, textColumns> blanks{};
    blanks.fill(' ');
    return blanks;
}();
constexpr std::string_view blankRow(blankChars.data(), blankChars.size());

int cellWordIndex(int row, int column, int line) {
    return ((row - 1) * 16 + line) * wordsPerRow + (column - 1);
}

} // namespace

namespace {

// Paints a glyph in the colours of `content` (the page's) and records it as what the cell shows.
// It is painted only when the cell is not known to show it, so the page is marked without
// comparing words.
void paintGlyph(ScreenPage& page, int row, int column, CellContent content) {
    PaintedGlyph& painted = page.glyphs[content & 0xFF];
    const CellContent made = (content & ~CellContent{0xFF}) | 1;
    if (painted.made != made) [[unlikely]] {
        // Each byte of an expanded row is 0 or 1, so the byte is the background colour
        // flipped to the foreground where it is 1.
        const Glyph& glyph = vgaFont[content & 0xFF];
        const auto foreground = static_cast<uint8_t>(content >> 8);
        const auto background = static_cast<uint8_t>(content >> 16);
        const uint64_t base = spreadColour(background & 15);
        const uint64_t flip = (foreground ^ background) & 15;
        for (int line = 0; line < 16; ++line) {
            painted.rows[line] = base ^ glyphExpansion[glyph[line]] * flip;
        }
        painted.made = made;
    }
    std::atomic<uint64_t>* words = &page.shared.pixels[cellWordIndex(row, column, 0)];
#pragma GCC unroll 16
    for (int line = 0; line < 16; ++line) {
        words[std::ptrdiff_t{line} * wordsPerRow].store(painted.rows[line],
                                                        std::memory_order_relaxed);
    }
    markPageChanged(page.shared);
    page.cells[(row - 1) * textColumns + (column - 1)] = content;
    ++page.blockVersions[(row - 1) * blocksPerRow + (column - 1) / cellsPerBlock];
}

} // namespace

void printChangedOnRow(ScreenPage& page, std::string_view text, size_t first, bool lineEnd) {
    const int row = page.cursorRow;
    const int column = page.cursorColumn;
    const CellContent colours = cellContent(0, page.foregroundColour, page.backgroundColour);
    const int cell = (row - 1) * textColumns + (column - 1);
    for (size_t i = first; i < text.size(); ++i) {
        const CellContent content = colours | static_cast<uint8_t>(text[i]);
        if (page.cells[cell + i] != content) {
            paintGlyph(page, row, column + static_cast<int>(i), content);
        }
    }
    page.cursorColumn = static_cast<int16_t>(column + static_cast<int>(text.size()));
    if (lineEnd) {
        newLine(page);
    }
}

// A text from a held cursor goes on at column 1 of the next row; one that reaches column 80
// holds the cursor there or goes on at column 1 of the next row.
void printAcrossRows(ScreenPage& page, std::string_view text, bool lineEnd) {
    if (page.cursorHeld) {
        if (!text.empty()) {
            page.cursorHeld = false;
            newLine(page);
        } else if (lineEnd) {
            page.cursorHeld = false;
        }
    }
    bool lastEndedLine = false;
    for (size_t i = 0; i < text.size(); ++i) {
        paintCharacter(page, page.cursorRow, page.cursorColumn, static_cast<uint8_t>(text[i]));
        ++page.cursorColumn;
        lastEndedLine = false;
        if (page.cursorColumn == textColumns + 1) {
            if (lineEnd || i + 1 != text.size()) {
                newLine(page);
                lastEndedLine = true;
            } else {
                page.cursorColumn = textColumns;
                page.cursorHeld = true;
            }
        }
    }
    if (lineEnd && !lastEndedLine) {
        newLine(page);
    }
}

void paintCharacter(ScreenPage& page, int row, int column, uint8_t character) {
    const CellContent content =
        cellContent(character, page.foregroundColour, page.backgroundColour);
    if (page.cells[(row - 1) * textColumns + (column - 1)] != content) {
        paintGlyph(page, row, column, content);
    }
}

void invertCell(ScreenPage& page, int row, int column) {
    const uint64_t mask = spreadColour(page.foregroundColour & 15);
    bool changed = false;
    for (int line = 0; line < 16; ++line) {
        const int index = cellWordIndex(row, column, line);
        changed = storePageWord(page.shared, index, pageWord(page, index) ^ mask) || changed;
    }
    if (changed) {
        page.cells[(row - 1) * textColumns + (column - 1)] = unknownCell;
        ++page.blockVersions[(row - 1) * blocksPerRow + (column - 1) / cellsPerBlock];
    }
}

void scrollUp(ScreenPage& page) {
    // The region moves up one text row; the rows below it stay as they are.
    const int firstWord = (page.scrollTop - 1) * 16 * wordsPerRow;
    const int lastRowWord = (page.scrollBottom - 1) * 16 * wordsPerRow;
    const int textRowWords = 16 * wordsPerRow;
    for (int i = firstWord; i < lastRowWord; ++i) {
        putPageWord(page, i, pageWord(page, i + textRowWords));
    }
    const uint64_t background = spreadColour(page.backgroundColour & 15);
    for (int i = lastRowWord; i < lastRowWord + textRowWords; ++i) {
        putPageWord(page, i, background);
    }
    page.cursorRow = page.scrollBottom;
}

CellSpan cellsReachedByPrint(const ScreenPage& page, size_t length) {
    const int row = page.cursorRow;
    const int start = (row - 1) * textColumns + page.cursorColumn - 1;
    if (length == 0) {
        return {start, start};
    }
    // Where the characters would land on an endless page: a held cursor first moves to the
    // next row, and each character that fills column 80 ends its row.
    const int firstRow = page.cursorHeld ? row + 1 : row;
    const int firstColumn = page.cursorHeld ? 1 : page.cursorColumn;
    const int offset = firstColumn - 1 + static_cast<int>(length) - 1;
    const int lastRow = firstRow + offset / textColumns;
    // A row ended on the region's last row (or below it) scrolls the whole region.
    if (lastRow > std::max(row, static_cast<int>(page.scrollBottom))) {
        const int top = std::min(row, static_cast<int>(page.scrollTop));
        const int bottom = std::max(row, static_cast<int>(page.scrollBottom));
        return {(top - 1) * textColumns, bottom * textColumns - 1};
    }
    return {start, (lastRow - 1) * textColumns + offset % textColumns};
}

void setGraphicsScreen(Console& console) {
    if (pendingError(console) != 0) {
        return;
    }
    console.answers.replacePage(console.services, [&] {
        resetPage(console.page);
        console.page.shared.height.store(screenHeight);
    });
}

void clearScreen(Console& console) {
    if (pendingError(console) != 0) {
        return;
    }
    ScreenPage& page = console.page;
    const uint64_t background = spreadColour(page.backgroundColour & 15);
    for (int i = 0; i < pageWords; ++i) {
        putPageWord(page, i, background);
    }
    page.cursorRow = page.scrollTop;
    page.cursorColumn = 1;
    // The cursor now stands at column 1; a hold left from column 80 would push the next print
    // down to row 2.
    page.cursorHeld = false;
}

void printText(Console& console, std::string_view text, bool lineEnd) {
    if (pendingError(console) != 0) {
        return;
    }
    printText(console.page, text, lineEnd);
}

void advanceToZone(Console& console) {
    if (pendingError(console) != 0) {
        return;
    }
    ScreenPage& page = console.page;
    if (page.cursorHeld) {
        page.cursorHeld = false;
        newLine(page);
        return;
    }
    // Blanks up to the next zone start that has 14 columns after it, else up to column 80; from
    // column 80 itself one blank, which holds the cursor there. No blank wraps to the next row,
    // so all of them are one print.
    const int column = page.cursorColumn;
    int target = textColumns;
    for (int start = 1 + zoneWidth; start <= textColumns - (zoneWidth - 1); start += zoneWidth) {
        if (start > column) {
            target = start;
            break;
        }
    }
    printText(page, blankRow.substr(0, std::max(target - column, 1)), false);
}
