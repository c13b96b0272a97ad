// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The logic's own state: the three cell grids, the five answers and the running values of the
// display loop. Created once at start, all zero.

#include "console/numbers.h"

#include <array>

constexpr int gridCells = 10000;

// Cells 0..10000, row by row; cell 0 is never written.
struct CellGrid {
    std::array<float, gridCells + 1> cells{};
};

struct MapParameters {
    float month = 0;
    float mapMode = 0;      // 0 temperature map, 1 altitude map, anything else no map
    float freezeLine = 0;   // exactly 1 turns the freezing outlines on
    float mountainDots = 0; // exactly 1 turns the high-ground marks on
    float mapScale = 0;     // size divisor, 1..10 once the dialogue has clamped it
};

// The running extremes and the other quantity of the cell where each was met.
struct Extremes {
    float highTemp = 0;
    float highTempAltitude = 0;
    float lowTemp = 0;
    float lowTempAltitude = 0;
    float highAlt = 0;
    float highAltTemperature = 0;
    float lowAlt = 0;
    float lowAltTemperature = 0;
};

struct ClimateState {
    CellGrid altitudeGrid;
    CellGrid temperatureGrid;
    CellGrid visitedGrid;
    MapParameters parameters;
    float baseTemperature = 0;
    Extremes extremes;
    float cellIndex = 0;
    float column = 0;
    float row = 0;
    float cellColour = 0;
    float visitedCount = 0;
    // How many of cells 1..10000 of visitedGrid hold the mark 1, kept up to date by the
    // temperature reveal as it sets and clears marks, so a pass need not recount the grid.
    // Code that writes visitedGrid by other means must set it again.
    int32_t markedCells = 0;
};

// Every cell access converts its index with roundToIndex and passes it through checkIndex; a
// failed test reads cell 0.
inline float readCell(Console& console, const CellGrid& grid, double index) {
    return grid.cells[checkIndex(console, roundToIndex(index))];
}

// The same for an index that is already a whole number.
inline float readCellAt(Console& console, const CellGrid& grid, int32_t index) {
    return grid.cells[checkIndex(console, index)];
}

// A write is skipped, and its value never computed, when an error is pending after the test.
template <typename Value>
inline void writeCell(Console& console, CellGrid& grid, double index, Value&& value) {
    const int32_t cell = checkIndex(console, roundToIndex(index));
    if (pendingError(console) != 0) {
        return;
    }
    grid.cells[cell] = static_cast<float>(value());
}
