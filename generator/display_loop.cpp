// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "display_loop.h"

#include "altitude_map.h"
#include "temperature_map.h"
#include "terrain.h"

#include <algorithm>

// Drives the maps: once the extremes hold their starting values, each pass reads a key and then
// runs the step that mapMode selects. mapMode carries the choice from pass to pass, so a map keeps
// running without further keys, and a value other than 0 or 1 draws nothing.
void startDisplayLoop(Console& console, ClimateState& state) {
    clearScreen(console);
    stepEnd(console, 1401);
    // highTempAltitude and lowTempAltitude keep the 0 they started the program with.
    Extremes& e = state.extremes;
    // The panel prints before it folds a cell in, so it first shows this -1000, and a temperature
    // must exceed it to take its place.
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
    // Polled first, so a key takes effect in the same pass; one pressed during an altitude sweep
    // is not acted on until the next pass.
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

// A key that selects neither map leaves mapMode as it was.
void pollMapKey(Console& console, ClimateState& state) {
    const Text key = readKey(console);
    stepEnd(console, 1415);
    const bool temperatureKey = selectsTemperatureMap(key);
    stepEnd(console, 1416);
    if (temperatureKey) {
        state.parameters.mapMode = 0;
        stepEnd(console, 1417);
    }
    const bool altitudeKey = selectsAltitudeMap(key);
    stepEnd(console, 1418);
    if (altitudeKey) {
        state.parameters.mapMode = 1;
        stepEnd(console, 1419);
    }
}

bool selectsTemperatureMap(const Text& key) {
    return textEquals(key, "t") || textEquals(key, "T");
}

bool selectsAltitudeMap(const Text& key) {
    return textEquals(key, "a") || textEquals(key, "A");
}

long mostCellBoxesInPass(const MapParameters& parameters) {
    // The sweep's rows and columns both run to floor(100 / mapScale).
    const auto side = static_cast<long>(terrainSizes(parameters.mapScale).rowWidth);
    // With mapScale 4 the side is 25 and the result 625; the minimum of 1 covers the reveal's
    // single box.
    return std::max(1L, side * side);
}
