// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "page_reading.h"

#include "console/font.h"

// Reads text back from pixels: for each 8x16 cell the glyphs are compared one after another until
// one agrees in all its pixels, and its code joins the result. A length of zero or less gives an
// empty string.
std::string textAt(const ScreenPage& page, int row, int column, int length, uint8_t foreground,
                   uint8_t background) {
    std::string text;
    for (int c = column; c < column + length; ++c) {
        char found = '?';
        // Printable characters first, so an empty cell reads as a blank rather than code 0.
        for (int n = 0; n < 256 && found == '?'; ++n) {
            const int code = (n + 32) % 256;
            bool same = true;
            for (int line = 0; line < 16 && same; ++line) {
                for (int bit = 0; bit < 8 && same; ++bit) {
                    const bool set = vgaFont[code][line] & (0x80 >> bit);
                    const uint8_t want = set ? foreground : background;
                    // Rows and columns count from 1: cell (28, 2) has its top left pixel at x = 8,
                    // y = 432.
                    same = pagePixel(page, (c - 1) * 8 + bit, (row - 1) * 16 + line) == want;
                }
            }
            if (same) {
                found = static_cast<char>(code);
            }
        }
        text += found;
    }
    return text;
}
