// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "altitude_map.h"

#include "colour_bands.h"
#include "map_panel.h"

#include "console/text_console.h"

void sweepAltitudeMap(Console& console, ClimateState& state) {
    // Every sweep starts again at cell 1, so repeated sweeps paint the same map. (Carrying
    // the number over from the last sweep would pin it at 10000 and paint every box in the
    // last cell's colour from the second sweep on.)
    state.cellIndex = 0;
    stepEnd(console, 1601);
    const double scale = state.parameters.mapScale;
    const float rowWidth = static_cast<float>(integerPart(100 / scale));
    stepEnd(console, 1602);
    for (state.row = 1; state.row <= rowWidth; ++state.row) {
        const float columns = static_cast<float>(integerPart(100 / scale));
        stepEnd(console, 1603);
        for (state.column = 1; state.column <= columns; ++state.column) {
            state.cellIndex += 1;
            stepEnd(console, 1604);
            const bool beyondGrid = state.cellIndex > 10000;
            stepEnd(console, 1605);
            if (beyondGrid) {
                state.cellIndex = 10000;
                stepEnd(console, 1606);
            }
            setTextCursor(console, 28, 2);
            stepEnd(console, 1607);
            printNumberItem(console, state.cellIndex);
            advanceToZone(console);
            printNumberItem(console, readCell(console, state.temperatureGrid, state.cellIndex));
            advanceToZone(console);
            printNumberItem(console, readCell(console, state.altitudeGrid, state.cellIndex));
            endLine(console);
            stepEnd(console, 1608);
            showAndUpdateExtremes(console, state, state.cellIndex);
            stepEnd(console, 1609);
            const int colour =
                altitudeColour(readCell(console, state.altitudeGrid, state.cellIndex));
            if (colour >= 0) {
                state.cellColour = static_cast<float>(colour);
            }
            stepEnd(console, 1610);
            drawCellBox(console, state, state.column, state.row, state.cellColour);
            stepEnd(console, 1611); // also the loop's own step: see stepEnd
        }
        stepEnd(console, 1613);
    }
}

// The bands of colour_bands.cpp, tested in order; the last that holds decides.
int altitudeColour(float a) {
    return altitudeBandColour(a);
}
