#include "text_console.h"

#include "font.h"
#include "number_entry.h"
#include "numbers.h"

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

constexpr size_t maxEntryLength = 255;

struct NumberEntry {
    Console& console;
    std::unique_ptr<ScreenPage> before; // the page as it was when the entry began
    std::unique_ptr<ScreenPage> composed;
    Text entry;
    float result = 0.0f;
};

// Puts back the page as it was before the entry and prints the entry again from its start,
// composed off screen so that the window never sees it half done.
void redrawEntry(NumberEntry& state) {
    copyPage(*state.before, *state.composed);
    printText(*state.composed, state.entry, false);
    copyPage(*state.composed, state.console.page);
}

void typeCharacter(NumberEntry& state, char character) {
    if (state.entry.size() >= maxEntryLength) {
        return;
    }
    state.entry += character;
    printText(state.console.page, std::string_view(&character, 1), false);
    const EntryCheck check = checkEntry(state.entry);
    if (check.valid) {
        state.result = check.value;
        return;
    }
    state.entry.pop_back();
    redrawEntry(state);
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
    NumberEntry state{
        console, std::make_unique<ScreenPage>(), std::make_unique<ScreenPage>(), {}, 0.0f};
    copyPage(console.page, *state.before);
    for (;;) {
        const std::optional<uint8_t> key = waitForCharacter(console);
        if (!key) {
            return state.result;
        }
        switch (*key) {
        case 13:
            endLine(console);
            return state.result;
        case 8:
            if (!state.entry.empty()) {
                state.entry.pop_back();
                // What remains on screen is what Enter will give.
                const EntryCheck check = checkEntry(state.entry);
                state.result = check.valid ? check.value : 0.0f;
                redrawEntry(state);
            }
            break;
        case 9:
            for (size_t blanks = 8 - state.entry.size() % 8; blanks > 0; --blanks) {
                typeCharacter(state, ' ');
            }
            break;
        case 7:
            console.platform.playTone(783.99, 0.2);
            console.platform.sleepMilliseconds(250);
            break;
        case 10:
        case 11:
        case 12:
        case 28:
        case 29:
        case 30:
        case 31:
            break;
        default:
            typeCharacter(state, static_cast<char>(*key));
            break;
        }
    }
}
