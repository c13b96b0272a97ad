// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "table_pictures.h"

#include "support/page_reading.h"

#include "console/screen_page.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <set>
#include <utility>

namespace {

// The longest text, "(255, 255, 255)", has 15 characters and fills the buffer exactly with its
// terminating zero.
std::string rgbText(const uint8_t* at) {
    char text[16];
    std::snprintf(text, sizeof text, "(%d, %d, %d)", at[0], at[1], at[2]);
    return text;
}

// A number as the program prints it as an item: a sign (blank or "-"), the digits, a blank.
std::string numberItem(double value) {
    char digits[32];
    std::snprintf(digits, sizeof digits, "%.0f", value);
    std::string text = digits;
    // A small negative value such as -0.3 is rounded to "-0"; it becomes "0" here and so gets the
    // blank sign, giving " 0 ".
    if (text == "-0") {
        text = "0";
    }
    return text[0] == '-' ? text + " " : " " + text + " ";
}

// Only ever lengthens: a text already wider than width is kept whole, because the larger of the
// two sizes is used.
std::string padded(std::string text, size_t width) {
    text.resize(std::max(text.size(), width), ' ');
    return text;
}

} // namespace

std::optional<std::string> differenceIn(const Picture& shown, const Picture& expected, int x0,
                                        int y0, int x1, int y1) {
    // The sizes must match before the loops, because one offset, worked out from shown.width,
    // indexes both pictures. The caller's rectangle is not clipped, so it has to lie within the
    // picture.
    if (shown.width != expected.width || shown.height != expected.height) {
        return "the picture is " + std::to_string(shown.width) + "x" +
               std::to_string(shown.height) + ", not " + std::to_string(expected.width) + "x" +
               std::to_string(expected.height);
    }
    long differing = 0;
    std::string first;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The byte offset of the pixel's red value: in a picture 640 wide, x 2 and y 1 give
            // (640 + 2) * 3 = 1926.
            const size_t at = (static_cast<size_t>(y) * shown.width + x) * 3;
            if (shown.rgb[at] != expected.rgb[at] || shown.rgb[at + 1] != expected.rgb[at + 1] ||
                shown.rgb[at + 2] != expected.rgb[at + 2]) {
                // The count is tested before it is raised, so only the first differing pixel, in
                // row order, is described while the rest are just counted.
                if (differing++ == 0) {
                    first = std::to_string(x) + "," + std::to_string(y) + ": " +
                            rgbText(&shown.rgb[at]) + ", not " + rgbText(&expected.rgb[at]);
                }
            }
        }
    }
    if (differing == 0) {
        return std::nullopt;
    }
    return std::to_string(differing) + " pixels differ, the first at " + first;
}

std::optional<std::string> difference(const Picture& shown, const Picture& expected) {
    return differenceIn(shown, expected, 0, 0, expected.width, expected.height);
}

std::optional<std::string> differenceBarCursor(const Picture& shown, const Picture& expected) {
    // With unequal sizes, difference returns its message about the sizes before it reads a pixel.
    if (shown.width != expected.width || shown.height != expected.height) {
        return difference(shown, expected);
    }
    std::set<std::pair<int, int>> cells;
    for (int y = 0; y < shown.height; ++y) {
        for (int x = 0; x < shown.width; ++x) {
            const size_t at = (static_cast<size_t>(y) * shown.width + x) * 3;
            if (!std::equal(&shown.rgb[at], &shown.rgb[at] + 3, &expected.rgb[at])) {
                // Cells are 8 pixels wide and 16 high, so pixel (17, 35) belongs to cell (2, 2),
                // counted from 0. The set keeps a cell once however many of its pixels differ.
                cells.insert({x / 8, y / 16});
            }
        }
    }
    // Identical pictures are refused too, with 0 cells: the cursor has to be showing.
    if (cells.size() != 1) {
        return std::to_string(cells.size()) + " character cells differ, not only the cursor's";
    }
    const auto [column, row] = *cells.begin();
    // All 128 pixels of the cell are checked, not just those that differed, so a cell with only
    // some pixels inverted fails. The message counts columns and rows from 1, as text positions
    // do.
    for (int y = row * 16; y < row * 16 + 16; ++y) {
        for (int x = column * 8; x < column * 8 + 8; ++x) {
            const size_t at = (static_cast<size_t>(y) * shown.width + x) * 3;
            const bool shownWhite = shown.rgb[at] == 255 && shown.rgb[at + 1] == 255;
            const bool shownBlack = shown.rgb[at] == 0 && shown.rgb[at + 1] == 0;
            const bool expectedWhite = expected.rgb[at] == 255 && expected.rgb[at + 1] == 255;
            const bool expectedBlack = expected.rgb[at] == 0 && expected.rgb[at + 1] == 0;
            if (!((shownWhite && expectedBlack) || (shownBlack && expectedWhite))) {
                return "the cell at column " + std::to_string(column + 1) + ", row " +
                       std::to_string(row + 1) + " is not the inverted cell";
            }
        }
    }
    return std::nullopt;
}

// Turns the picture back into a page of colour numbers so that textAt can read it. Pixels beyond
// the screen's size are ignored.
std::string textIn(const Picture& picture, int row, int column, int length) {
    const auto page = std::make_unique<ScreenPage>();
    for (int y = 0; y < std::min(picture.height, screenHeight); ++y) {
        for (int x = 0; x < std::min(picture.width, screenWidth); ++x) {
            const uint8_t* at = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            // Stays 255 when the pixel matches none of the 16 palette colours. The search runs to
            // the end, so if two entries were equal the higher number would be taken.
            uint8_t index = 255;
            for (int colour = 0; colour < 16; ++colour) {
                const Rgb& rgb = defaultPalette[colour];
                if (rgb.red == at[0] && rgb.green == at[1] && rgb.blue == at[2]) {
                    index = static_cast<uint8_t>(colour);
                }
            }
            putPagePixel(*page, x, y, index);
        }
    }
    return textAt(*page, row, column, length);
}

// Offsets assume a picture 640 pixels wide and rows up to 479, and no size is checked here, so
// both pictures must have that size.
std::optional<std::string> centresDiffer(const Picture& shown, const Picture& expected, int scale) {
    const int pitch = 4 * scale;
    long compared = 0;
    for (int row = 1; row <= 100; ++row) {
        // Half a pitch past the box's corner: at scale 1 row 1 gives 4 + 5 + 2 = 11, at scale 10
        // it gives 40 + 5 + 20 = 65.
        const int y = pitch * row + 5 + pitch / 2;
        const int textRow = y / 16 + 1;
        // Text row 28 covers y 432 to 447, where the status line is printed over the boxes. Rows
        // below it are still compared, so this skips a row and does not end the loop.
        if (y >= 480 || textRow == 28) {
            continue;
        }
        // Text rows 2 to 5 are y 16 to 79 and rows 13 to 16 are y 192 to 255. In these, only
        // centres left of x 456, the first 57 text columns, are compared.
        const bool panelRow = (textRow >= 2 && textRow <= 5) || (textRow >= 13 && textRow <= 16);
        for (int column = 1; column <= 100; ++column) {
            const int x = pitch * column + 5 + pitch / 2;
            if (x >= 640 || (panelRow && x >= 57 * 8)) {
                continue;
            }
            ++compared;
            const size_t at = (static_cast<size_t>(y) * 640 + x) * 3;
            if (!std::equal(&shown.rgb[at], &shown.rgb[at] + 3, &expected.rgb[at])) {
                return "the centre of the box of column " + std::to_string(column) + ", row " +
                       std::to_string(row) + " is " + rgbText(&shown.rgb[at]) + ", not " +
                       rgbText(&expected.rgb[at]);
            }
        }
    }
    return std::nullopt;
}

std::string sweepStatus(const ClimateState& state, int cell) {
    // The widths set the print zones: starting at column 2, the temperature begins at 2 + 13 = 15
    // and the altitude at 15 + 14 = 29. Cell 10000 gives " 10000 " and six blanks before its
    // temperature.
    return padded(numberItem(cell), 13) +
           padded(numberItem(state.temperatureGrid.cells[cell]), 14) +
           numberItem(state.altitudeGrid.cells[cell]);
}
