// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "temperature_map.h"

#include "colour_bands.h"
#include "map_panel.h"

#include "console/drawing.h"
#include "console/text_console.h"

namespace {

// The reveal always lays cells out 100 to a row, whatever the map scale; the marks and
// outlines sit on a fixed pitch of 4 pixels.
constexpr double revealRowWidth = 100;
constexpr double markPitch = 4;

float temperatureOf(Console& console, const ClimateState& state, double cellIndex) {
    return readCell(console, state.temperatureGrid, cellIndex);
}

// Writes a mark and keeps the running count of marks in step with what the grid now holds
// (a write that an error skipped changes nothing).
void setMark(Console& console, ClimateState& state, double cellIndex, float mark) {
    const bool wasMarked = readCell(console, state.visitedGrid, cellIndex) == 1;
    writeCell(console, state.visitedGrid, cellIndex, [mark] { return mark; });
    const bool isMarked = readCell(console, state.visitedGrid, cellIndex) == 1;
    state.markedCells += static_cast<int32_t>(isMarked) - static_cast<int32_t>(wasMarked);
}

} // namespace

void revealTemperatureCell(Console& console, ClimateState& state) {
    // The count of marked cells before this pass's cell, kept as marks change rather than
    // recounted over the whole grid every pass.
    state.visitedCount = static_cast<float>(state.markedCells);
    stepEnd(console, 1501);
    setTextCursor(console, 28, 2);
    stepEnd(console, 1502);
    printNumberItem(console, state.visitedCount);
    endLine(console);
    stepEnd(console, 1503);
    // Every cell has been shown: start the reveal over on top of the old picture.
    const bool allVisited = state.visitedCount > 9999;
    stepEnd(console, 1504);
    if (allVisited) {
        for (float cell = 1; cell <= 10000; ++cell) {
            setMark(console, state, cell, 0);
            stepEnd(console, 1505); // also the loop's own step: see stepEnd
        }
    }
    pickUnvisitedCell(console, state);
    stepEnd(console, 1507);
    setMark(console, state, state.cellIndex, 1);
    stepEnd(console, 1508);
    showAndUpdateExtremes(console, state, state.cellIndex);
    stepEnd(console, 1509);
    const int colour = temperatureColour(temperatureOf(console, state, state.cellIndex));
    if (colour >= 0) {
        state.cellColour = static_cast<float>(colour);
    }
    stepEnd(console, 1510);
    drawCellBox(console, state, state.column, state.row, state.cellColour);
    stepEnd(console, 1511);
    const bool marks = state.parameters.mountainDots == 1;
    stepEnd(console, 1512);
    if (marks) {
        drawMountainMarks(console, state);
        stepEnd(console, 1513);
    }
    // The guard keeps the four neighbours of an outlined cell inside cells 1..10000.
    const bool outline = state.parameters.freezeLine == 1 &&
                         temperatureOf(console, state, state.cellIndex) < 32 &&
                         state.cellIndex > 100 && state.cellIndex < 9899;
    stepEnd(console, 1514);
    if (outline) {
        drawFreezingOutline(console, state);
        stepEnd(console, 1515);
    }
}

// Rejection picking: two draws an attempt, column first, until an unmarked cell comes up.
// With one cell left this takes 10000 attempts on average, so every attempt ends its steps.
// floor(r * 100) + 1 and the cell number are whole numbers well inside 32 bits, so they are
// worked out in integers; the values are the same as in floating point, bit for bit.
void pickUnvisitedCell(Console& console, ClimateState& state) {
    constexpr auto rowWidth = static_cast<uint32_t>(revealRowWidth);
    for (;;) {
        const uint32_t column = scaledRandom(nextRandomBits(console), rowWidth) + 1;
        state.column = static_cast<float>(column);
        stepEnd(console, 1520);
        const uint32_t row = scaledRandom(nextRandomBits(console), rowWidth) + 1;
        state.row = static_cast<float>(row);
        stepEnd(console, 1521);
        const auto cell = static_cast<int32_t>(row * rowWidth - rowWidth + column);
        state.cellIndex = static_cast<float>(cell);
        stepEnd(console, 1522);
        const bool unmarked = readCellAt(console, state.visitedGrid, cell) == 0;
        stepEnd(console, 1523);
        if (unmarked) {
            return;
        }
    }
}

// The bands of colour_bands.cpp, tested in order; the last that holds decides. For whole
// numbers exactly one holds. Index 12 serves both the hottest band and -10..-1.
int temperatureColour(float t) {
    return temperatureBandColour(t);
}

// A white dot for high ground, a black one for higher, one ring above 10999 and a second,
// wider ring above 12999.
void drawMountainMarks(Console& console, ClimateState& state) {
    const double x = markPitch * state.column + 7;
    const double y = markPitch * state.row + 7;
    const auto altitude = [&] { return readCell(console, state.altitudeGrid, state.cellIndex); };
    const bool high = altitude() > 6999 && altitude() < 9000;
    stepEnd(console, 1530);
    if (high) {
        setPixel(console, static_cast<float>(x), static_cast<float>(y), 15);
        stepEnd(console, 1531);
    }
    const bool higher = altitude() > 8999 && altitude() < 11000;
    stepEnd(console, 1532);
    if (higher) {
        setPixel(console, static_cast<float>(x), static_cast<float>(y), 0);
        stepEnd(console, 1533);
    }
    const bool peak = altitude() > 10999;
    stepEnd(console, 1534);
    if (peak) {
        drawCircle(console, x, y, 1, 0);
        stepEnd(console, 1535);
    }
    const bool highPeak = altitude() > 12999;
    stepEnd(console, 1536);
    if (highPeak) {
        drawCircle(console, x, y, 2, 0);
        stepEnd(console, 1537);
    }
}

// A black edge on every side whose neighbour is above freezing, found by cell number alone:
// the left neighbour of column 1 is the last cell of the row above. Top and left edges lie
// on the box's first row and column, right and bottom ones a pixel inside its last.
void drawFreezingOutline(Console& console, ClimateState& state) {
    const double x = markPitch * state.column;
    const double y = markPitch * state.row;
    const double cell = state.cellIndex;
    const auto line = [&](double x1, double y1, double x2, double y2) {
        drawLine(console, static_cast<float>(x1), static_cast<float>(y1), static_cast<float>(x2),
                 static_cast<float>(y2), 0);
    };
    const bool warmAbove = temperatureOf(console, state, cell - revealRowWidth) > 31;
    stepEnd(console, 1540);
    if (warmAbove) {
        line(x + 5, y + 5, x + 9, y + 5);
        stepEnd(console, 1541);
    }
    const bool warmLeft = temperatureOf(console, state, cell - 1) > 31;
    stepEnd(console, 1542);
    if (warmLeft) {
        line(x + 5, y + 5, x + 5, y + 9);
        stepEnd(console, 1543);
    }
    const bool warmRight = temperatureOf(console, state, cell + 1) > 31;
    stepEnd(console, 1544);
    if (warmRight) {
        line(x + 8, y + 5, x + 8, y + 8);
        stepEnd(console, 1545);
    }
    const bool warmBelow = temperatureOf(console, state, cell + revealRowWidth) > 31;
    stepEnd(console, 1546);
    if (warmBelow) {
        line(x + 5, y + 8, x + 8, y + 8);
        stepEnd(console, 1547);
    }
}
