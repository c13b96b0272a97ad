#pragma once
// The text console: an 80x30 grid of 8x16 character cells on the screen page, printing with a
// held cursor and print zones, the number format, the non-blocking key read and the number
// entry. Texts are byte strings, one code page 437 character a byte.

#include "console.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

using Text = std::string;

// Page-level printing, for any page (the visible one or one composed off screen).
void paintCharacter(ScreenPage& page, int row, int column, uint8_t character);
void printText(ScreenPage& page, std::string_view text, bool lineEnd);
void newLine(ScreenPage& page);
void breakIfNoRoom(ScreenPage& page, std::string_view text);
// XORs every pixel of a character cell with the foreground colour (the input cursor).
void invertCell(ScreenPage& page, int row, int column);

// The console services the logic calls. While a run-time error is pending they do nothing.
void setGraphicsScreen(Console& console);
void clearScreen(Console& console);
void setTextCursor(Console& console, int row, int column);
void printText(Console& console, std::string_view text, bool lineEnd);
void printTextItem(Console& console, std::string_view text);
void printNumberItem(Console& console, float value);
void advanceToZone(Console& console);
void endLine(Console& console);

// A sign character (blank or "-") and the decimal digits of a whole number.
Text numberText(float value);
// The same text in a fixed buffer, with room left for a character after it.
struct NumberChars {
    // Where a whole number's text ends; the longest other text (a sign, seven digits with a
    // point and an exponent) and one more character fit from the start.
    static constexpr int wholeEnd = 9;
    std::array<char, 16> chars;
    uint8_t start = 0;
    uint8_t length = 0;
    std::string_view view() const { return {chars.data() + start, length}; }
    void append(char c) { chars[start + length++] = c; }
};
NumberChars numberChars(float value);
bool textEquals(std::string_view a, std::string_view b);

// Takes one key without waiting: the empty text, one character, or a zero byte and the
// extended code of a key without a character.
Text readKey(Console& console);

// Reads one number typed at the cursor, checking every keystroke. Returns early (the value
// is then meaningless) when a stop is requested while it waits.
float readNumber(Console& console);
