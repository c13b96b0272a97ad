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
    const uint64_t solid = spreadColour(colour);
    const int rowStart = y * wordsPerRow;
    const int firstWord = x1 / 8;
    const int lastWord = x2 / 8;
    for (int w = firstWord; w <= lastWord; ++w) {
        const int from = w == firstWord ? x1 % 8 : 0;
        const int to = w == lastWord ? x2 % 8 : 7;
        // Bytes from..to of the word belong to the span.
        const uint64_t mask = (~0ull >> (8 * (7 - to))) & (~0ull << (8 * from));
        const uint64_t old = pageWord(page, rowStart + w);
        putPageWord(page, rowStart + w, (old & ~mask) | (solid & mask));
    }
}

void resetPage(ScreenPage& page) {
    for (int i = 0; i < pageWords; ++i) {
        putPageWord(page, i, 0);
    }
    if (!samePalette(page.palette, defaultPalette)) {
        page.palette = defaultPalette;
    }
    page.changed.store(true, std::memory_order_release);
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
        storePageWord(to, i, pageWord(from, i));
    }
    // The pixels are now the same, so what is known of the cells is too.
    to.cells = from.cells;
    // The refresh reads the palette of the visible page without a lock, so it is written only
    // when it really differs (it never does during a run).
    if (!samePalette(from.palette, to.palette)) {
        to.palette = from.palette;
        to.changed.store(true, std::memory_order_release);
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
                storePageWord(to, i, pageWord(from, i));
            }
        }
        std::copy(from.cells.begin() + cell, from.cells.begin() + rowLast + 1,
                  to.cells.begin() + cell);
        cell = rowLast + 1;
    }
}
