// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "colour_key.h"

#include "colour_bands.h"

#include "console/drawing.h"
#include "console/text_console.h"

#include <span>
#include <string_view>

namespace {

// One column of the key: a heading, a blank row, then a band a text row.
void drawBandColumn(Console& console, int column, std::string_view heading,
                    std::span<const ColourBand> bands) {
    setTextCursor(console, 1, column);
    printText(console, heading, false);
    int row = 3;
    for (const ColourBand& band : bands) {
        // The box spans three character cells, less a pixel at the right and two at the top
        // and bottom, so that boxes of one colour in neighbouring rows stay apart.
        const float left = static_cast<float>((column - 1) * 8);
        const float top = static_cast<float>((row - 1) * 16);
        fillBox(console, left, top + 2, left + 22, top + 13, band.colour);
        setTextCursor(console, row, column + 4);
        printText(console, bandRange(band), false);
        ++row;
    }
}

} // namespace

void drawColourKey(Console& console) {
    drawBandColumn(console, 2, "Temperature", temperatureBands());
    drawBandColumn(console, 22, "Altitude", altitudeBands());
}
