// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "temperature.h"

// One degree colder for every full 250 of altitude, and colder again the nearer a cell lies
// to cell 1: the top of the map is the cold side.
void deriveTemperatures(Console& console, ClimateState& state) {
    const double scale = state.parameters.mapScale;
    const float cellCount = static_cast<float>(integerPart(10000 / scale));
    const float cellsPerDegree = static_cast<float>(integerPart(250 / scale));
    stepEnd(console, 1301);
    for (float cell = 1; cell <= cellCount; ++cell) {
        const double i = cell;
        writeCell(console, state.temperatureGrid, i, [&] {
            return state.baseTemperature -
                   integerPart(readCell(console, state.altitudeGrid, i) / 250.0);
        });
        stepEnd(console, 1302);
        writeCell(console, state.temperatureGrid, i, [&] {
            // The plain quotient, not the floored cell count: the last cells lose nothing.
            return readCell(console, state.temperatureGrid, i) -
                   integerPart((10000 / scale - i) / cellsPerDegree);
        });
        stepEnd(console, 1303); // also the loop's own step: see stepEnd
    }
}
