#include "text_console.h"

#include "font.h"
#include "number_entry.h"
#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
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

// "00" to "99": number text two digits at a time.
constexpr std::array<char, 200> digitPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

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

// Paints a glyph in the page's colours and records it as what the cell shows. It is painted
// only when the cell is not known to show it, so the page is marked without comparing words.
void paintGlyph(ScreenPage& page, int row, int column, CellContent content) {
    const Glyph& glyph = vgaFont[content & 0xFF];
    // Each byte of an expanded row is 0 or 1, so the byte is the background colour flipped
    // to the foreground where it is 1.
    const uint64_t background = spreadColour(page.backgroundColour & 15);
    const uint64_t flip = (page.foregroundColour ^ page.backgroundColour) & 15;
    std::atomic<uint64_t>* words = &page.pixels[cellWordIndex(row, column, 0)];
#pragma GCC unroll 16
    for (int line = 0; line < 16; ++line) {
        words[line * wordsPerRow].store(background ^ glyphExpansion[glyph[line]] * flip,
                                        std::memory_order_relaxed);
    }
    markPageChanged(page);
    page.cells[(row - 1) * textColumns + (column - 1)] = content;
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
    for (int line = 0; line < 16; ++line) {
        const int index = cellWordIndex(row, column, line);
        putPageWord(page, index, pageWord(page, index) ^ mask);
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

namespace {

// Values the logic never prints: seven significant digits, trailing zeros dropped.
[[gnu::noinline]] NumberChars otherNumberChars(float value) {
    NumberChars text;
    const auto append = [&text](std::string_view part) {
        for (const char c : part) {
            text.chars[text.length++] = c;
        }
    };
    if (std::isnan(value)) {
        append(" NaN");
        return text;
    }
    append(value < 0 ? "-" : " ");
    if (std::isinf(value)) {
        append("Inf");
        return text;
    }
    char printed[24];
    const int length =
        std::snprintf(printed, sizeof printed, "%.7G", static_cast<double>(std::fabs(value)));
    const std::string_view all(printed, static_cast<size_t>(std::max(length, 0)));
    const size_t exponent = all.find('E');
    std::string_view mantissa = all.substr(0, exponent);
    if (mantissa.find('.') != std::string_view::npos) {
        while (mantissa.back() == '0') {
            mantissa.remove_suffix(1);
        }
        if (mantissa.back() == '.') {
            mantissa.remove_suffix(1);
        }
    }
    if (mantissa.size() > 1 && mantissa[0] == '0') {
        mantissa.remove_prefix(1); // .5 rather than 0.5
    }
    append(mantissa);
    if (exponent != std::string_view::npos) {
        append(all.substr(exponent));
    }
    return text;
}

} // namespace

NumberChars numberChars(float value) {
    // Every number the logic prints is a sign and at most seven digits. Whole numbers below
    // 10^7 are exact in single precision.
    const float magnitude = std::fabs(value);
    if (!(magnitude < 1e7f && static_cast<float>(static_cast<uint32_t>(magnitude)) == magnitude)) {
        return otherNumberChars(value);
    }
    // Written from the last digit back, two at a time.
    NumberChars text;
    auto whole = static_cast<uint32_t>(magnitude);
    int at = NumberChars::wholeEnd;
    for (; whole >= 100; whole /= 100) {
        at -= 2;
        std::memcpy(&text.chars[at], &digitPairs[2 * (whole % 100)], 2);
    }
    if (whole >= 10) {
        at -= 2;
        std::memcpy(&text.chars[at], &digitPairs[2 * whole], 2);
    } else {
        text.chars[--at] = static_cast<char>('0' + whole);
    }
    text.chars[--at] = value < 0 ? '-' : ' '; // -0 prints as 0
    text.start = static_cast<uint8_t>(at);
    text.length = static_cast<uint8_t>(NumberChars::wholeEnd - at);
    return text;
}

Text numberText(float value) {
    return Text(numberChars(value).view());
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
