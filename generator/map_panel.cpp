// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "map_panel.h"

#include "console/drawing.h"
#include "console/text_console.h"

#include <cstring>
#include <string_view>

namespace {

struct PanelRow {
    int row;
    int column;
    std::string_view label;
};

constexpr PanelRow panelRows[8] = {
    {2, 58, "High Temp ="}, {3, 65, {}},  {4, 58, "Low Temp  ="}, {5, 65, {}},
    {13, 58, "High ALT ="}, {14, 65, {}}, {15, 58, "Low ALT  ="}, {16, 65, {}},
};

// What a panel row prints and from where: its index, which fixes its place and label, and the
// bits of its value.
uint64_t panelLine(int index, float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return (uint64_t{static_cast<uint32_t>(index) + 1} << 32) | bits;
}

// One panel row: an optional label, the value as a number item and a blank, from the row's
// place; the line is ended, so the cursor moves to the start of the next row. Nothing is
// erased first: a shorter number leaves the tail of a longer one standing.
void printPanelLine(Console& console, int index, float value, uint64_t line, int position) {
    const PanelRow& place = panelRows[index];
    const bool clean = pendingError(console) == 0;
    setTextCursor(console, place.row, place.column);
    stepEnd(console, position);
    if (!place.label.empty()) {
        printTextItem(console, place.label);
    }
    printNumberItem(console, value);
    printTextItem(console, " ");
    endLine(console);
    if (clean) {
        noteLineShown(console, place.row, place.column, line);
    }
    stepEnd(console, position + 1);
}

// A row that shows this value and has not been written on since is left as it stands; this
// is the panel's usual case, so only the test is inline.
inline void printPanelRow(Console& console, int index, float value, int position) {
    const PanelRow& place = panelRows[index];
    const uint64_t line = panelLine(index, value);
    if (lineStands(console, place.row, place.column, line)) [[likely]] {
        passLine(console, place.row);
        stepEnd(console, position + 1);
        return;
    }
    printPanelLine(console, index, value, line, position);
}

float temperatureOf(Console& console, const ClimateState& state, float cellIndex) {
    return readCell(console, state.temperatureGrid, cellIndex);
}

float altitudeOf(Console& console, const ClimateState& state, float cellIndex) {
    return readCell(console, state.altitudeGrid, cellIndex);
}

} // namespace

bool panelRowDue(const Console& console, int index, float value) {
    const PanelRow& place = panelRows[index];
    return !lineStands(console, place.row, place.column, panelLine(index, value));
}

namespace {

// Takes the cell's value as the new extreme, with the cell's other quantity, when it beats the
// extreme strictly: a tie keeps the cell that set the extreme first.
template <typename Beats>
void foldExtreme(Console& console, float& extreme, float& other, float value, float otherValue,
                 Beats beats, int position) {
    const bool better = beats(value, extreme);
    stepEnd(console, position);
    if (better) {
        extreme = value;
        stepEnd(console, position + 1);
        other = otherValue;
        stepEnd(console, position + 2);
    }
}

} // namespace

// The panel shows the extremes as they stood before this cell; its effect shows with the
// next one.
void showAndUpdateExtremes(Console& console, ClimateState& state, float cellIndex) {
    Extremes& e = state.extremes;
    const float temperature = temperatureOf(console, state, cellIndex);
    const float altitude = altitudeOf(console, state, cellIndex);
    const auto above = [](float value, float extreme) { return value > extreme; };
    const auto below = [](float value, float extreme) { return value < extreme; };

    printPanelRow(console, 0, e.highTemp, 1420);
    printPanelRow(console, 1, e.highTempAltitude, 1422);
    printPanelRow(console, 2, e.lowTemp, 1424);
    printPanelRow(console, 3, e.lowTempAltitude, 1426);
    foldExtreme(console, e.highTemp, e.highTempAltitude, temperature, altitude, above, 1430);
    foldExtreme(console, e.lowTemp, e.lowTempAltitude, temperature, altitude, below, 1433);

    printPanelRow(console, 4, e.highAlt, 1440);
    printPanelRow(console, 5, e.highAltTemperature, 1442);
    printPanelRow(console, 6, e.lowAlt, 1444);
    printPanelRow(console, 7, e.lowAltTemperature, 1446);
    foldExtreme(console, e.highAlt, e.highAltTemperature, altitude, temperature, above, 1450);
    foldExtreme(console, e.lowAlt, e.lowAltTemperature, altitude, temperature, below, 1453);
}

// Each box is one pixel wider than the pitch, so it shares its last column and row with the
// next box, and the later box wins them.
void drawCellBox(Console& console, const ClimateState& state, float column, float row,
                 float cellColour) {
    const double pitch = static_cast<double>(state.parameters.mapScale) * 4;
    const int32_t colour = roundToIndex(cellColour);
    stepEnd(console, 1460);
    const float x1 = static_cast<float>(pitch * column + 5);
    const float y1 = static_cast<float>(pitch * row + 5);
    const float x2 = static_cast<float>(pitch + 5 + pitch * column);
    const float y2 = static_cast<float>(pitch + 5 + pitch * row);
    fillBox(console, x1, y1, x2, y2, colour);
    if (console.services.cellBoxPainted) {
        console.services.cellBoxPainted();
    }
    stepEnd(console, 1461);
}
