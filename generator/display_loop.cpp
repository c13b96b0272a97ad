#include "display_loop.h"

#include "altitude_map.h"
#include "temperature_map.h"

#include "console/drawing.h"
#include "console/text_console.h"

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

// One panel row: an optional label, the value as a number item and a blank, from the row's
// place; the line is ended, so the cursor moves to the start of the next row. Nothing is
// erased first: a shorter number leaves the tail of a longer one standing.
void printPanelRow(Console& console, int index, float value, int position) {
    const PanelRow& place = panelRows[index];
    setTextCursor(console, place.row, place.column);
    stepEnd(console, position);
    if (!place.label.empty()) {
        printTextItem(console, place.label);
    }
    printNumberItem(console, value);
    printTextItem(console, " ");
    endLine(console);
    stepEnd(console, position + 1);
}

float temperatureOf(Console& console, const ClimateState& state, float cellIndex) {
    return readCell(console, state.temperatureGrid, cellIndex);
}

float altitudeOf(Console& console, const ClimateState& state, float cellIndex) {
    return readCell(console, state.altitudeGrid, cellIndex);
}

} // namespace

void startDisplayLoop(Console& console, ClimateState& state) {
    clearScreen(console);
    stepEnd(console, 1401);
    // highTempAltitude and lowTempAltitude keep the 0 they started the program with.
    Extremes& e = state.extremes;
    e.highTemp = -1000;
    stepEnd(console, 1402);
    e.lowTemp = 1000;
    stepEnd(console, 1403);
    e.lowAlt = 5000;
    stepEnd(console, 1404);
    e.highAlt = -5000;
    stepEnd(console, 1405);
    e.highAltTemperature = -5000;
    stepEnd(console, 1406);
    e.lowAltTemperature = 5000;
    stepEnd(console, 1407);
}

void runDisplayPass(Console& console, ClimateState& state) {
    pollMapKey(console, state);
    stepEnd(console, 1410);
    // A reveal leaves mapMode at 0, so at most one of the two runs in a pass.
    if (state.parameters.mapMode == 0) {
        revealTemperatureCell(console, state);
    }
    stepEnd(console, 1411);
    if (state.parameters.mapMode == 1) {
        sweepAltitudeMap(console, state);
    }
    stepEnd(console, 1412);
}

void runDisplayLoop(Console& console, ClimateState& state) {
    startDisplayLoop(console, state);
    for (;;) {
        runDisplayPass(console, state);
        stepEnd(console, 1413);
    }
}

void pollMapKey(Console& console, ClimateState& state) {
    const Text key = readKey(console);
    stepEnd(console, 1415);
    const bool temperatureKey = textEquals(key, "t") || textEquals(key, "T");
    stepEnd(console, 1416);
    if (temperatureKey) {
        state.parameters.mapMode = 0;
        stepEnd(console, 1417);
    }
    const bool altitudeKey = textEquals(key, "a") || textEquals(key, "A");
    stepEnd(console, 1418);
    if (altitudeKey) {
        state.parameters.mapMode = 1;
        stepEnd(console, 1419);
    }
}

// The panel shows the extremes as they stood before this cell; its effect shows with the
// next one. All four tests are strict, so a tie keeps the cell that set the extreme first.
void showAndUpdateExtremes(Console& console, ClimateState& state, float cellIndex) {
    Extremes& e = state.extremes;
    printPanelRow(console, 0, e.highTemp, 1420);
    printPanelRow(console, 1, e.highTempAltitude, 1422);
    printPanelRow(console, 2, e.lowTemp, 1424);
    printPanelRow(console, 3, e.lowTempAltitude, 1426);

    const bool hotter = temperatureOf(console, state, cellIndex) > e.highTemp;
    stepEnd(console, 1430);
    if (hotter) {
        e.highTemp = temperatureOf(console, state, cellIndex);
        stepEnd(console, 1431);
        e.highTempAltitude = altitudeOf(console, state, cellIndex);
        stepEnd(console, 1432);
    }
    const bool colder = temperatureOf(console, state, cellIndex) < e.lowTemp;
    stepEnd(console, 1433);
    if (colder) {
        e.lowTemp = temperatureOf(console, state, cellIndex);
        stepEnd(console, 1434);
        e.lowTempAltitude = altitudeOf(console, state, cellIndex);
        stepEnd(console, 1435);
    }

    printPanelRow(console, 4, e.highAlt, 1440);
    printPanelRow(console, 5, e.highAltTemperature, 1442);
    printPanelRow(console, 6, e.lowAlt, 1444);
    printPanelRow(console, 7, e.lowAltTemperature, 1446);

    const bool higher = altitudeOf(console, state, cellIndex) > e.highAlt;
    stepEnd(console, 1450);
    if (higher) {
        e.highAlt = altitudeOf(console, state, cellIndex);
        stepEnd(console, 1451);
        e.highAltTemperature = temperatureOf(console, state, cellIndex);
        stepEnd(console, 1452);
    }
    const bool lower = altitudeOf(console, state, cellIndex) < e.lowAlt;
    stepEnd(console, 1453);
    if (lower) {
        e.lowAlt = altitudeOf(console, state, cellIndex);
        stepEnd(console, 1454);
        e.lowAltTemperature = temperatureOf(console, state, cellIndex);
        stepEnd(console, 1455);
    }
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
    stepEnd(console, 1461);
}
