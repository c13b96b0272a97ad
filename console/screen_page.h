// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The one screen page: 640x480 colour indices, the palette and the text cursor.
//
// The logic thread is the only writer; the window's refresh reads the shared part at the same
// time without a lock. Pixels are therefore kept as relaxed atomics, eight to a 64-bit word (pixel
// x in byte x % 8, least significant first), so a refresh may see a half-drawn picture but never
// undefined behaviour, and an 8-pixel glyph row is one store. A write that changes a word
// raises `changed` with release order; the refresh clears it with acquire order before it reads,
// so every write is either seen by that refresh or marks the page for the next one.

#include <array>
#include <atomic>
#include <cstdint>

constexpr int screenWidth = 640;
constexpr int screenHeight = 480;
constexpr int textScreenHeight = 400; // the 80x25 text screen shown before the graphics screen
constexpr int wordsPerRow = screenWidth / 8;
constexpr int pageWords = wordsPerRow * screenHeight;
constexpr int textRows = 30;
constexpr int textColumns = 80;

struct Rgb {
    uint8_t red;
    uint8_t green;
    uint8_t blue;
};

extern const std::array<Rgb, 16> defaultPalette;

// What a character cell is known to show: its character and colours, or unknownCell.
using CellContent = uint32_t;
constexpr CellContent unknownCell = 0xFFFFFFFF;
// The colours are kept as given: painting uses their low four bits, so two contents may
// show the same pixels, but one content never stands for two pictures.
constexpr CellContent cellContent(uint8_t character, uint8_t foreground, uint8_t background) {
    return character | static_cast<uint32_t>(foreground) << 8 |
           static_cast<uint32_t>(background) << 16;
}

// The part of the page the window's thread reads while the logic writes it: the pixels, the
// `changed` flag, the shown height and the palette. The logic thread is its only writer.
struct SharedPage {
    std::array<std::atomic<uint64_t>, pageWords> pixels{};
    std::atomic<bool> changed{true};
    // Shown height: 400 for the start-up text screen, 480 after setGraphicsScreen.
    std::atomic<int> height{textScreenHeight};
    // Read without a lock: written only where it differs, which never happens during a run.
    std::array<Rgb, 16> palette = defaultPalette;
};

// What is known of the page is also kept in blocks of eight character cells of a text row,
// 64 pixels wide: each has a version that every write into it raises.
constexpr int cellsPerBlock = 8;
constexpr int blocksPerRow = textColumns / cellsPerBlock;

// A line printed on a text row, as its printer describes it (what it prints and from where),
// and the versions of the row's blocks from its first column on just after it: while they
// stand, the row shows that line.
struct ShownLine {
    uint64_t line = 0; // 0: none recorded
    uint32_t version = 0;
    CellContent colours = 0;
};

// A glyph's 16 pixel rows as painted in one pair of colours: `made` is the cell content of
// those colours with character 1, or 0 before the first painting (so a new page's copies are
// all zero bytes).
struct PaintedGlyph {
    CellContent made = 0;
    std::array<uint64_t, 16> rows{};
};

// The screen page: the shared part, and what only the logic keeps.
struct ScreenPage {
    SharedPage shared;
    // Knowledge of the character cells whose pixels are exactly one glyph, so that printing
    // what a cell already shows costs a compare. Every pixel write that changes a word
    // forgets its cell.
    std::array<CellContent, std::size_t{textRows} * textColumns> cells;
    // Raised for a block by every write that changes its pixels or what is known of its cells
    // (a write may raise blocks it left as they were, never the other way round).
    std::array<uint32_t, std::size_t{textRows} * blocksPerRow> blockVersions{};
    // The last line recorded as shown on each text row (text_console.h: lineStands).
    std::array<ShownLine, textRows> shownLines{};
    // Each character's glyph as last painted, so that painting it again in the same colours
    // is a copy of sixteen words.
    std::array<PaintedGlyph, 256> glyphs{};
    uint8_t foregroundColour = 15;
    uint8_t backgroundColour = 0;
    int16_t cursorRow = 1;
    int16_t cursorColumn = 1;
    bool cursorHeld = false;
    int16_t scrollTop = 1;
    int16_t scrollBottom = 29;

    ScreenPage() { cells.fill(unknownCell); }
};

// The character cell holding a pixel word, and its block.
constexpr int cellOfWord(int index) {
    return index / (16 * wordsPerRow) * textColumns + index % wordsPerRow;
}
constexpr int blockOfWord(int index) {
    return index / (16 * wordsPerRow) * blocksPerRow + index % wordsPerRow / cellsPerBlock;
}

// Marks the blocks of text rows firstRow..lastRow (from 0) that hold character columns
// firstColumn..lastColumn (from 0) as written: what was shown there may have changed.
inline void touchBlocks(ScreenPage& page, int firstRow, int lastRow, int firstColumn,
                        int lastColumn) {
    const int firstBlock = firstColumn / cellsPerBlock;
    const int lastBlock = lastColumn / cellsPerBlock;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int block = firstBlock; block <= lastBlock; ++block) {
            ++page.blockVersions[row * blocksPerRow + block];
        }
    }
}
inline void touchAllBlocks(ScreenPage& page) {
    touchBlocks(page, 0, textRows - 1, 0, textColumns - 1);
}

// Forgets what every character cell is known to show, so that the next print paints every
// character afresh.
inline void forgetCells(ScreenPage& page) {
    page.cells.fill(unknownCell);
    touchAllBlocks(page);
}

// Every byte of a word set to the same colour.
constexpr uint64_t spreadColour(uint8_t colour) {
    return 0x0101010101010101ull * colour;
}

inline uint64_t pageWord(const SharedPage& page, int index) {
    return page.pixels[index].load(std::memory_order_relaxed);
}
inline uint64_t pageWord(const ScreenPage& page, int index) {
    return pageWord(page.shared, index);
}

// The reader's side of `changed`: whether the page was written since the last call. Every
// write before the call is seen by a read after it; any later write marks the page again.
inline bool takePageChange(SharedPage& page) {
    return page.changed.exchange(false, std::memory_order_acquire);
}

// Stores a word of eight pixels; an unchanged word is not stored and does not mark the page.
// Returns whether it changed. Leaves the cell knowledge alone: for the glyph painter.
inline bool storePageWord(SharedPage& page, int index, uint64_t word) {
    if (page.pixels[index].load(std::memory_order_relaxed) == word) {
        return false;
    }
    page.pixels[index].store(word, std::memory_order_relaxed);
    page.changed.store(true, std::memory_order_release);
    return true;
}

// Stores a word of eight pixels if it differs, without marking the page: for writers that
// store several words and then mark the page once (markPageChanged). Returns whether it
// changed. Leaves the cell knowledge alone.
inline bool replacePageWord(SharedPage& page, int index, uint64_t word) {
    if (page.pixels[index].load(std::memory_order_relaxed) == word) {
        return false;
    }
    page.pixels[index].store(word, std::memory_order_relaxed);
    return true;
}

// Marks the page as written, after the words written since the last mark.
inline void markPageChanged(SharedPage& page) {
    page.changed.store(true, std::memory_order_release);
}

// Stores a word of eight pixels as drawing does, forgetting what its cell showed.
inline void putPageWord(ScreenPage& page, int index, uint64_t word) {
    if (storePageWord(page.shared, index, word)) {
        page.cells[cellOfWord(index)] = unknownCell;
        ++page.blockVersions[blockOfWord(index)];
    }
}

inline uint8_t pagePixel(const SharedPage& page, int x, int y) {
    return static_cast<uint8_t>(pageWord(page, y * wordsPerRow + x / 8) >> (8 * (x % 8)));
}
inline uint8_t pagePixel(const ScreenPage& page, int x, int y) {
    return pagePixel(page.shared, x, y);
}

// Sets pixel (x, y), which must lie on the page, to a colour index 0..15.
inline void putPagePixel(ScreenPage& page, int x, int y, uint8_t colour) {
    const int index = y * wordsPerRow + x / 8;
    const int shift = 8 * (x % 8);
    const uint64_t word = pageWord(page, index);
    putPageWord(page, index, (word & ~(0xFFull << shift)) | (uint64_t{colour} << shift));
}

// Sets pixels x1..x2 (inclusive, on the page) of row y to one colour, a word at a time.
void fillPageSpan(ScreenPage& page, int x1, int x2, int y, uint8_t colour);
// Sets the pixels from (x1, y1) to (x2, y2) (inclusive, on the page, x1 <= x2, y1 <= y2) to
// one colour.
void fillPageRectangle(ScreenPage& page, int x1, int y1, int x2, int y2, uint8_t colour);

// Puts the page into its state after setGraphicsScreen: black 640x480, default palette,
// colours 15 on 0, cursor at row 1 column 1, scrolling region rows 1 to 29.
void resetPage(ScreenPage& page);

// Copies pixels, palette and cursor state; `to` is marked changed only where its pixels or
// palette change.
void copyPage(const ScreenPage& from, ScreenPage& to);

// Copies the pixels of character cells `first` to `last` (numbered row by row from 0 at the top
// left, so cell (row - 1) * 80 + column - 1) and what is known of them; `to` is marked changed
// only where its pixels change.
void copyPageCells(const ScreenPage& from, ScreenPage& to, int first, int last);
