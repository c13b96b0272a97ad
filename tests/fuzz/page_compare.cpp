// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "page_compare.h"

// Compares two pages word by word and copies one page onto another. A comparison runs in two
// passes: the first lets a word differ only inside the cursor cell of `wanted`, and the second
// requires all 16 lines of that cell to be inverted. Colours, palette and scrolling region are
// copied but not compared.
bool samePage(const ScreenPage& page, const ScreenPage& wanted, bool cursor) {
    const uint64_t inverted = spreadColour(wanted.foregroundColour & 15);
    for (int y = 0; y < screenHeight; ++y) {
        const int first = y * wordsPerRow;
        for (int i = first; i < first + wordsPerRow; ++i) {
            if (pageWord(page, i) != pageWord(wanted, i)) {
                const bool cursorWord = cursor && y / 16 == wanted.cursorRow - 1 &&
                                        i - first == wanted.cursorColumn - 1;
                if (!cursorWord || pageWord(page, i) != (pageWord(wanted, i) ^ inverted)) {
                    return false;
                }
            }
        }
    }
    // The cursor cell must really be inverted, not merely equal.
    if (cursor) {
        const int first = (wanted.cursorRow - 1) * 16 * wordsPerRow + wanted.cursorColumn - 1;
        for (int line = 0; line < 16; ++line) {
            const int i = first + line * wordsPerRow;
            if (pageWord(page, i) != (pageWord(wanted, i) ^ inverted)) {
                return false;
            }
        }
    }
    return page.cursorRow == wanted.cursorRow && page.cursorColumn == wanted.cursorColumn &&
           page.cursorHeld == wanted.cursorHeld;
}

// Overwrites `to` and leaves `from` as it was. A field added to ScreenPage that later drawing
// depends on must be added here too, or a copy will draw differently from its source.
void copyWholePage(const ScreenPage& from, ScreenPage& to) {
    for (int i = 0; i < pageWords; ++i) {
        storePageWord(to.shared, i, pageWord(from, i));
    }
    to.cells = from.cells;
    touchAllBlocks(to);
    to.shared.palette = from.shared.palette;
    to.foregroundColour = from.foregroundColour;
    to.backgroundColour = from.backgroundColour;
    to.cursorRow = from.cursorRow;
    to.cursorColumn = from.cursorColumn;
    to.cursorHeld = from.cursorHeld;
    to.scrollTop = from.scrollTop;
    to.scrollBottom = from.scrollBottom;
}
