// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The number format's text in a fixed buffer, and the texts last made for each text row.

#include <array>
#include <cstdint>
#include <string_view>

#include "screen_page.h"

// A number's text with room left for a character after it.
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

// The text of the number last printed on each text row, with the bits of its value. The panel
// reprints the same eight numbers on every drawn cell; this spares making their texts. Only
// the making is spared: the text is printed, and its cells compared, as always.
struct NumberTextMemo {
    struct Entry {
        uint64_t valueBits = uint64_t{1} << 32; // no float has these bits
        NumberChars text;
    };
    std::array<Entry, textRows> rows;
};
