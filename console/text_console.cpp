#include "text_console.h"

#include "font.h"
#include "number_entry.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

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

int cellWordIndex(int row, int column, int line) {
    return ((row - 1) * 16 + line) * wordsPerRow + (column - 1);
}

} // namespace

void paintCharacter(ScreenPage& page, int row, int column, uint8_t character) {
    // The panel and the status line reprint mostly the same characters every pass.
    CellContent& known = page.cells[(row - 1) * textColumns + (column - 1)];
    const CellContent content =
        cellContent(character, page.foregroundColour, page.backgroundColour);
    if (known == content) {
        return;
    }
    const Glyph& glyph = vgaFont[character];
    const uint64_t foreground = page.foregroundColour & 15;
    const uint64_t background = page.backgroundColour & 15;
    for (int line = 0; line < 16; ++line) {
        const uint8_t bits = glyph[line];
        const uint64_t word = glyphExpansion[bits] * foreground +
                              glyphExpansion[static_cast<uint8_t>(~bits)] * background;
        storePageWord(page, cellWordIndex(row, column, line), word);
    }
    known = content;
}

void invertCell(ScreenPage& page, int row, int column) {
    const uint64_t mask = spreadColour(page.foregroundColour & 15);
    for (int line = 0; line < 16; ++line) {
        const int index = cellWordIndex(row, column, line);
        putPageWord(page, index, pageWord(page, index) ^ mask);
    }
}

void newLine(ScreenPage& page) {
    ++page.cursorRow;
    page.cursorColumn = 1;
    if (page.cursorRow <= page.scrollBottom) {
        return;
    }
    // Scroll the region up one text row; the rows below it stay as they are.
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

void printText(ScreenPage& page, std::string_view text, bool lineEnd) {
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

void breakIfNoRoom(ScreenPage& page, std::string_view text) {
    if (page.cursorHeld || page.cursorColumn == 1) {
        return;
    }
    if (page.cursorColumn - 1 + static_cast<int>(text.size()) > textColumns) {
        newLine(page);
    }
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
    replacePage(console.control, console.platform, [&] {
        resetPage(console.page);
        console.page.height.store(screenHeight);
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

void setTextCursor(Console& console, int row, int column) {
    if (pendingError(console) != 0) {
        return;
    }
    if (row < 1 || row > textRows || column < 1 || column > textColumns) {
        raiseError(console, illegalFunctionCall);
        return;
    }
    ScreenPage& page = console.page;
    page.cursorRow = static_cast<int16_t>(row);
    page.cursorColumn = static_cast<int16_t>(column);
    page.cursorHeld = false;
}

void printText(Console& console, std::string_view text, bool lineEnd) {
    if (pendingError(console) != 0) {
        return;
    }
    printText(console.page, text, lineEnd);
}

void printTextItem(Console& console, std::string_view text) {
    if (pendingError(console) != 0) {
        return;
    }
    breakIfNoRoom(console.page, text);
    printText(console.page, text, false);
}

void printNumberItem(Console& console, float value) {
    if (pendingError(console) != 0) {
        return;
    }
    const Text item = numberText(value) + ' ';
    breakIfNoRoom(console.page, item);
    printText(console.page, item, false);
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
    for (;;) {
        printText(page, " ", false);
        const int column = page.cursorColumn;
        if (column == 1 || ((column - 1) % 14 == 0 && column <= textColumns - 13) ||
            column >= textColumns) {
            return;
        }
    }
}

void endLine(Console& console) {
    printText(console, "", true);
}

Text numberText(float value) {
    const double v = value;
    const char sign = std::signbit(v) && v != 0.0 ? '-' : ' ';
    const double magnitude = std::fabs(v);
    if (magnitude < 1e7 && magnitude == std::floor(magnitude)) {
        // Every number the logic prints: a sign and at most seven digits, built by hand
        // because the panel and the status line print eleven of them a swept cell.
        char digits[8];
        char* end = digits + sizeof digits;
        char* at = end;
        auto whole = static_cast<uint32_t>(magnitude);
        do {
            *--at = static_cast<char>('0' + whole % 10);
            whole /= 10;
        } while (whole != 0);
        Text text(1, sign);
        text.append(at, end);
        return text;
    }
    char digits[48];
    if (std::isnan(v)) {
        return Text(" NaN");
    }
    if (std::isinf(v)) {
        return Text(1, sign) + "Inf";
    }
    // Values the logic never prints: seven significant digits, trailing zeros dropped.
    std::snprintf(digits, sizeof digits, "%.7G", magnitude);
    Text text = digits;
    const size_t exponent = text.find('E');
    Text mantissa = text.substr(0, exponent);
    if (mantissa.find('.') != Text::npos) {
        while (mantissa.back() == '0') {
            mantissa.pop_back();
        }
        if (mantissa.back() == '.') {
            mantissa.pop_back();
        }
    }
    if (mantissa.size() > 1 && mantissa[0] == '0') {
        mantissa.erase(0, 1); // .5 rather than 0.5
    }
    return Text(1, sign) + mantissa + (exponent == Text::npos ? Text() : text.substr(exponent));
}

bool textEquals(std::string_view a, std::string_view b) {
    return a == b;
}

Text readKey(Console& console) {
    console.platform.sleepMilliseconds(0);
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

namespace {

// The page under an entry: what it showed where the entry can reach when the entry began, and a
// page on which each redraw is composed before it is shown.
struct EntryScreen {
    Console& console;
    int16_t row;
    int16_t column;
    bool held;
    std::unique_ptr<ScreenPage> before = std::make_unique<ScreenPage>();
    std::unique_ptr<ScreenPage> composed = std::make_unique<ScreenPage>();
};

EntryScreen keepPageUnderEntry(Console& console) {
    const ScreenPage& page = console.page;
    EntryScreen screen{console, page.cursorRow, page.cursorColumn, page.cursorHeld};
    for (ScreenPage* copy : {screen.before.get(), screen.composed.get()}) {
        copy->foregroundColour = page.foregroundColour;
        copy->backgroundColour = page.backgroundColour;
        copy->scrollTop = page.scrollTop;
        copy->scrollBottom = page.scrollBottom;
    }
    const CellSpan reach = cellsReachedByPrint(page, maxEntryLength);
    copyPageCells(page, *screen.before, reach.first, reach.last);
    return screen;
}

// Puts back the page as it was before the entry and prints the entry again from its start,
// composed off screen so that the window never sees it half done. The page now shows the first
// `shown` characters of the entry's text and perhaps one more, which were printed from the
// entry's start: outside the cells those reach, the page is as it was and stays so.
void redrawEntry(EntryScreen& screen, const NumberEntry& entry, size_t shown) {
    ScreenPage& composed = *screen.composed;
    composed.cursorRow = screen.row;
    composed.cursorColumn = screen.column;
    composed.cursorHeld = screen.held;
    const CellSpan span = cellsReachedByPrint(composed, shown);
    copyPageCells(*screen.before, composed, span.first, span.last);
    printText(composed, entry.text, false);
    ScreenPage& page = screen.console.page;
    copyPageCells(composed, page, span.first, span.last);
    page.cursorRow = composed.cursorRow;
    page.cursorColumn = composed.cursorColumn;
    page.cursorHeld = composed.cursorHeld;
}

void typeCharacter(EntryScreen& screen, NumberEntry& entry, char character) {
    const Typed typed = typeEntryCharacter(entry, character);
    if (typed == Typed::ignored) {
        return;
    }
    printText(screen.console.page, std::string_view(&character, 1), false);
    if (typed == Typed::refused) {
        redrawEntry(screen, entry, entry.text.size() + 1);
    }
}

// Waits for a one-character key with the input cursor shown; nothing on a stop request.
std::optional<uint8_t> waitForCharacter(Console& console) {
    ScreenPage& page = console.page;
    const int row = page.cursorRow;
    const int column = page.cursorColumn;
    invertCell(page, row, column);
    for (;;) {
        const Text key = readKey(console);
        if (console.control.stopRequested.load()) {
            return std::nullopt;
        }
        if (key.size() == 1) {
            invertCell(page, row, column);
            return static_cast<uint8_t>(key[0]);
        }
        console.platform.waitForKey();
    }
}

} // namespace

float readNumber(Console& console) {
    if (pendingError(console) != 0) {
        return 0.0f;
    }
    EntryScreen screen = keepPageUnderEntry(console);
    NumberEntry entry;
    for (;;) {
        const std::optional<uint8_t> key = waitForCharacter(console);
        if (!key) {
            return entry.value;
        }
        switch (entryKeyOf(*key)) {
        case EntryKey::enter:
            endLine(console);
            return entry.value;
        case EntryKey::erase:
            if (eraseEntryCharacter(entry)) {
                redrawEntry(screen, entry, entry.text.size() + 1);
            }
            break;
        case EntryKey::tab:
            for (size_t blanks = tabBlanks(entry); blanks > 0; --blanks) {
                typeCharacter(screen, entry, ' ');
            }
            break;
        case EntryKey::bell:
            console.platform.playTone(783.99, 0.2);
            console.platform.sleepMilliseconds(250);
            break;
        case EntryKey::ignored:
            break;
        case EntryKey::character:
            typeCharacter(screen, entry, static_cast<char>(*key));
            break;
        }
    }
}
