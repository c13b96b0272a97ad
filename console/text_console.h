// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The text console: an 80x30 grid of 8x16 character cells on the screen page, printing with a
// held cursor and print zones, and the non-blocking key read. Texts are byte strings, one code
// page 437 character a byte. The number format is number_format.h, the number prompt
// number_prompt.h.

#include "console.h"
#include "number_format.h"
#include "numbers.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using Text = std::string;

// Page-level printing, for any page (the visible one or one composed off screen).
void paintCharacter(ScreenPage& page, int row, int column, uint8_t character);
inline void printText(ScreenPage& page, std::string_view text, bool lineEnd);
inline void newLine(ScreenPage& page);
inline void breakIfNoRoom(ScreenPage& page, std::string_view text);
// XORs every pixel of a character cell with the foreground colour (the input cursor).
void invertCell(ScreenPage& page, int row, int column);

// The character cells (numbered as copyPageCells does) that printing `length` characters
// without line end from the page's cursor can change: from the cursor's cell to the last
// character's, or, once the print scrolls, every row of the scrolling region and the cursor's.
struct CellSpan {
    int first;
    int last;
};
CellSpan cellsReachedByPrint(const ScreenPage& page, size_t length);

// The console services the logic calls. While a run-time error is pending they do nothing.
void setGraphicsScreen(Console& console);
void clearScreen(Console& console);
inline void setTextCursor(Console& console, int row, int column);
void printText(Console& console, std::string_view text, bool lineEnd);
inline void printTextItem(Console& console, std::string_view text);
inline void printNumberItem(Console& console, float value);
void advanceToZone(Console& console);
inline void endLine(Console& console);

inline bool textEquals(std::string_view a, std::string_view b) {
    return a == b;
}

// Takes one key without waiting: the empty text, one character, or a zero byte and the
// extended code of a key without a character.
inline Text readKey(Console& console);

// --- Lines that need not be printed again. A printer that prints the same line on a row over
// and over, from the same column, describes it by a nonzero number `line` (what it prints and
// from which column; the colours are the page's), records it after printing it, and asks
// before the next time: while nothing has written on the row from that column on since,
// printing it again would change nothing.

// Whether the row shows `line` as recorded and untouched since, in the page's colours.
inline bool lineStands(const Console& console, int row, int column, uint64_t line);
// After a line printed from (`row`, `column`) and ended, begun with no error pending: records
// it, if it stayed on its row and no error stands.
inline void noteLineShown(Console& console, int row, int column, uint64_t line);
// Instead of printing a line that stands: the cursor goes where its line end took it.
inline void passLine(Console& console, int row);

// --- The printing the display loop does on every drawn cell, inline: the panel and the status
// line reprint about a hundred characters a cell, and mostly their cells show them already.
// Such a character costs a compare; the rest of printing is out of line.

// Prints from the first character of a text whose cell does not show it (on the cursor's row,
// ending before column 81) and moves the cursor past the text.
void printChangedOnRow(ScreenPage& page, std::string_view text, size_t first, bool lineEnd);
// Prints a text from a held cursor or one that reaches column 80.
void printAcrossRows(ScreenPage& page, std::string_view text, bool lineEnd);
// Moves rows 2 to 29 up a row once newLine has passed the scrolling region.
void scrollUp(ScreenPage& page);

inline void newLine(ScreenPage& page) {
    ++page.cursorRow;
    page.cursorColumn = 1;
    if (page.cursorRow > page.scrollBottom) [[unlikely]] {
        scrollUp(page);
    }
}

// Whether a text stays on the cursor's row: no hold to end first, no column 80 to reach.
inline bool staysOnRow(const ScreenPage& page, std::string_view text) {
    return !page.cursorHeld &&
           text.size() < static_cast<size_t>(textColumns + 1 - page.cursorColumn);
}

// printText for a text that stays on the cursor's row.
inline void printOnRow(ScreenPage& page, std::string_view text, bool lineEnd) {
    const int column = page.cursorColumn;
    const CellContent colours = cellContent(0, page.foregroundColour, page.backgroundColour);
    const CellContent* known = &page.cells[(page.cursorRow - 1) * textColumns + (column - 1)];
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const size_t length = text.size();
    size_t i = 0;
    // Four cells a step while they all show their characters, then one at a time.
    for (; i + 4 <= length; i += 4) {
        if (((known[i] ^ (colours | bytes[i])) | (known[i + 1] ^ (colours | bytes[i + 1])) |
             (known[i + 2] ^ (colours | bytes[i + 2])) |
             (known[i + 3] ^ (colours | bytes[i + 3]))) != 0) {
            break;
        }
    }
    for (; i < length; ++i) {
        if (known[i] != (colours | bytes[i])) {
            printChangedOnRow(page, text, i, lineEnd);
            return;
        }
    }
    page.cursorColumn = static_cast<int16_t>(column + static_cast<int>(length));
    if (lineEnd) {
        newLine(page);
    }
}

inline void printText(ScreenPage& page, std::string_view text, bool lineEnd) {
    if (!staysOnRow(page, text)) [[unlikely]] {
        printAcrossRows(page, text, lineEnd);
        return;
    }
    printOnRow(page, text, lineEnd);
}

inline void breakIfNoRoom(ScreenPage& page, std::string_view text) {
    if (page.cursorHeld || page.cursorColumn == 1) {
        return;
    }
    if (page.cursorColumn - 1 + static_cast<int>(text.size()) > textColumns) {
        newLine(page);
    }
}

inline void setTextCursor(Console& console, int row, int column) {
    if (pendingError(console) != 0) {
        return;
    }
    if (row < 1 || row > textRows || column < 1 || column > textColumns) [[unlikely]] {
        raiseError(console, illegalFunctionCall);
        return;
    }
    ScreenPage& page = console.page;
    page.cursorRow = static_cast<int16_t>(row);
    page.cursorColumn = static_cast<int16_t>(column);
    page.cursorHeld = false;
}

inline void printTextItem(Console& console, std::string_view text) {
    if (pendingError(console) != 0) {
        return;
    }
    // A text that stays on the row needs no room made for it.
    if (!staysOnRow(console.page, text)) [[unlikely]] {
        breakIfNoRoom(console.page, text);
        printText(console.page, text, false);
        return;
    }
    printOnRow(console.page, text, false);
}

inline void printNumberItem(Console& console, float value) {
    if (pendingError(console) != 0) {
        return;
    }
    NumberTextMemo::Entry& known = console.numberTexts.rows[console.page.cursorRow - 1];
    // The bits through memcpy: std::bit_cast is not in every standard library yet.
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    if (known.valueBits != bits) {
        known.text = numberChars(value);
        known.valueBits = bits;
    }
    NumberChars item = known.text;
    item.append(' ');
    if (!staysOnRow(console.page, item.view())) [[unlikely]] {
        breakIfNoRoom(console.page, item.view());
        printText(console.page, item.view(), false);
        return;
    }
    printOnRow(console.page, item.view(), false);
}

inline void endLine(Console& console) {
    if (pendingError(console) != 0) {
        return;
    }
    printText(console.page, {}, true);
}

inline Text readKey(Console& console) {
    console.services.sleepMilliseconds(0);
    if (pendingError(console) != 0) {
        return Text();
    }
    const std::optional<KeyPress> key = takeKey(console.keys);
    if (!key) {
        return Text();
    }
    if (key->character != 0 || key->scanCode == 0) {
        return Text(1, static_cast<char>(key->character));
    }
    return Text{'\0', static_cast<char>(key->scanCode)};
}

// The versions of the row's blocks from `column` to the end of the row, added up: any write
// there raises the sum.
inline uint32_t lineVersion(const ScreenPage& page, int row, int column) {
    const uint32_t* blocks = &page.blockVersions[static_cast<std::size_t>(row - 1) * blocksPerRow];
    uint32_t version = 0;
    for (int block = (column - 1) / cellsPerBlock; block < blocksPerRow; ++block) {
        version += blocks[block];
    }
    return version;
}

inline bool lineStands(const Console& console, int row, int column, uint64_t line) {
    const ScreenPage& page = console.page;
    const ShownLine& shown = page.shownLines[row - 1];
    return shown.line == line && shown.version == lineVersion(page, row, column) &&
           shown.colours == cellContent(0, page.foregroundColour, page.backgroundColour) &&
           pendingError(console) == 0;
}

inline void noteLineShown(Console& console, int row, int column, uint64_t line) {
    ScreenPage& page = console.page;
    // A line that wrapped, scrolled or broke onto the next row left more than its own row.
    if (pendingError(console) != 0 || page.cursorRow != row + 1 || page.cursorColumn != 1 ||
        page.cursorHeld) {
        return;
    }
    page.shownLines[row - 1] = {line, lineVersion(page, row, column),
                                cellContent(0, page.foregroundColour, page.backgroundColour)};
}

inline void passLine(Console& console, int row) {
    setTextCursor(console, row + 1, 1);
}
