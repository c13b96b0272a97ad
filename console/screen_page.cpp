// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "screen_page.h"

#include <algorithm>
#include <cstring>

// The standard 16 colours of the PC colour text modes; index 6 is brown, not dark yellow.
const std::array<Rgb, 16> defaultPalette = {{
    {0, 0, 0},
    {0, 0, 170},
    {0, 170, 0},
    {0, 170, 170},
    {170, 0, 0},
    {170, 0, 170},
    {170, 85, 0},
    {170, 170, 170},
    {85, 85, 85},
    {85, 85, 255},
    {85, 255, 85},
    {85, 255, 255},
    {255, 85, 85},
    {255, 85, 255},
    {255, 255, 85},
    {255, 255, 255},
}};

namespace {
bool samePalette(const std::array<Rgb, 16>& a, const std::array<Rgb, 16>& b) {
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].red != b[i].red || a[i].green != b[i].green || a[i].blue != b[i].blue) {
            return false;
        }
    }
    return true;
}
} // namespace

void fillPageSpan(ScreenPage& page, int x1, int x2, int y, uint8_t colour) {
    fillPageRectangle(page, x1, y, x2, y, colour);
}

void fillPageRectangle(ScreenPage& page, int x1, int y1, int x2, int y2, uint8_t colour) {
    const uint64_t solid = spreadColour(colour);
    // Coordinates on the page are never negative.
    const auto left = static_cast<unsigned>(x1);
    const auto right = static_cast<unsigned>(x2);
    const unsigned firstWord = left / 8;
    const unsigned lastWord = right / 8;
    // Bytes x1 % 8.. of the first word and ..x2 % 8 of the last belong to the rectangle.
    uint64_t firstMask = ~0ull << (8 * (left % 8));
    const uint64_t lastMask = ~0ull >> (8 * (7 - right % 8));
    if (firstWord == lastWord) {
        firstMask &= lastMask;
    }
    // Band by band of text rows, word column by word column: a column of words that changes
    // forgets its cell and raises its block once.
    bool changed = false;
    const auto first = static_cast<unsigned>(y1);
    const auto last = static_cast<unsigned>(y2);
    for (unsigned band = first / 16; band <= last / 16; ++band) {
        const unsigned top = std::max(first, band * 16);
        const unsigned bottom = std::min(last, band * 16 + 15);
        CellContent* cells = &page.cells[std::size_t{band} * textColumns];
        uint32_t* blocks = &page.blockVersions[std::size_t{band} * blocksPerRow];
        for (unsigned w = firstWord; w <= lastWord; ++w) {
            const uint64_t mask = w == firstWord ? firstMask : w == lastWord ? lastMask : ~0ull;
            const uint64_t paint = solid & mask;
            bool columnChanged = false;
            std::atomic<uint64_t>* slot = &page.shared.pixels[std::size_t{top} * wordsPerRow + w];
            for (unsigned y = top; y <= bottom; ++y, slot += wordsPerRow) {
                const uint64_t old = slot->load(std::memory_order_relaxed);
                const uint64_t word = (old & ~mask) | paint;
                if (word != old) {
                    slot->store(word, std::memory_order_relaxed);
                    columnChanged = true;
                }
            }
            if (columnChanged) {
                cells[w] = unknownCell;
                ++blocks[w / cellsPerBlock];
                changed = true;
            }
        }
    }
    if (changed) {
        markPageChanged(page.shared);
    }
}

void resetPage(ScreenPage& page) {
    for (int i = 0; i < pageWords; ++i) {
        putPageWord(page, i, 0);
    }
    if (!samePalette(page.shared.palette, defaultPalette)) {
        page.shared.palette = defaultPalette;
    }
    markPageChanged(page.shared);
    page.foregroundColour = 15;
    page.backgroundColour = 0;
    page.cursorRow = 1;
    page.cursorColumn = 1;
    page.cursorHeld = false;
    page.scrollTop = 1;
    page.scrollBottom = 29;
}

void copyPage(const ScreenPage& from, ScreenPage& to) {
    for (int i = 0; i < pageWords; ++i) {
        storePageWord(to.shared, i, pageWord(from, i));
    }
    // The pixels are now the same, so what is known of the cells is too.
    to.cells = from.cells;
    touchAllBlocks(to);
    // The refresh reads the palette of the visible page without a lock, so it is written only
    // when it really differs (it never does during a run).
    if (!samePalette(from.shared.palette, to.shared.palette)) {
        to.shared.palette = from.shared.palette;
        markPageChanged(to.shared);
    }
    to.foregroundColour = from.foregroundColour;
    to.backgroundColour = from.backgroundColour;
    to.cursorRow = from.cursorRow;
    to.cursorColumn = from.cursorColumn;
    to.cursorHeld = from.cursorHeld;
    to.scrollTop = from.scrollTop;
    to.scrollBottom = from.scrollBottom;
}

void copyPageCells(const ScreenPage& from, ScreenPage& to, int first, int last) {
    for (int cell = first; cell <= last;) {
        // The cells of one text row are adjacent words in each of its 16 pixel rows.
        const int row = cell / textColumns;
        const int rowLast = std::min(last, row * textColumns + textColumns - 1);
        for (int line = 0; line < 16; ++line) {
            const int base = (row * 16 + line) * wordsPerRow - row * textColumns;
            for (int i = base + cell; i <= base + rowLast; ++i) {
                storePageWord(to.shared, i, pageWord(from, i));
            }
        }
        std::copy(from.cells.begin() + cell, from.cells.begin() + rowLast + 1,
                  to.cells.begin() + cell);
        touchBlocks(to, row, row, cell - row * textColumns, rowLast - row * textColumns);
        cell = rowLast + 1;
    }
}
