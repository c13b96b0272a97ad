// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "terrain.h"

namespace {

// A spike roll below this replaces the seed by a small value; about one cell in a hundred
// keeps its seed as a spike.
constexpr double spikeThreshold = 990;

double cellAt(Console& console, const ClimateState& state, double index) {
    return readCell(console, state.altitudeGrid, index);
}

} // namespace

TerrainSizes terrainSizes(float mapScale) {
    const double scale = mapScale;
    return TerrainSizes{
        integerPart(10000 / scale), integerPart(100 / scale),  integerPart(99 / scale),
        integerPart(101 / scale),   integerPart(9900 / scale), integerPart(9899 / scale),
    };
}

double replacedSeed(double seed, float random) {
    return seed - (integerPart(seed * 0.9 + integerPart(seed / 10 * random)) + 500);
}

void seedAltitudes(Console& console, ClimateState& state) {
    const TerrainSizes sizes = terrainSizes(state.parameters.mapScale);
    for (float cell = 1; cell <= sizes.cellCount; ++cell) {
        writeCell(console, state.altitudeGrid, cell, [&] {
            return integerPart(static_cast<double>(nextRandom(console)) * 123000) - 6000;
        });
        stepEnd(console, 1201);
        const float spikeRoll =
            static_cast<float>(integerPart(static_cast<double>(nextRandom(console)) * 1000));
        stepEnd(console, 1202);
        const bool replace = spikeRoll < spikeThreshold;
        stepEnd(console, 1203);
        if (replace) {
            writeCell(console, state.altitudeGrid, cell, [&] {
                const double seed = cellAt(console, state, cell);
                return replacedSeed(seed, nextRandom(console));
            });
            stepEnd(console, 1204);
        }
        stepEnd(console, 1205);
    }
}

// Each smoothing pass writes a cell as soon as its sum is taken, so later cells of the same
// pass read the values already smoothed: the landscape is smeared in the order of the walk.
void smoothFirstRow(Console& console, ClimateState& state) {
    const TerrainSizes s = terrainSizes(state.parameters.mapScale);
    for (float cell = 1; cell <= s.rowWidth; ++cell) {
        const double i = cell;
        writeCell(console, state.altitudeGrid, i, [&] {
            const double sum = cellAt(console, state, i) + cellAt(console, state, i + 1) +
                               cellAt(console, state, i + s.antiDiagonalOffset) +
                               cellAt(console, state, i + s.rowWidth) +
                               cellAt(console, state, i + s.diagonalOffset);
            return integerPart(sum / 5);
        });
        stepEnd(console, 1211); // also the loop's own step: see stepEnd
    }
}

void smoothLastRow(Console& console, ClimateState& state) {
    const TerrainSizes s = terrainSizes(state.parameters.mapScale);
    for (float cell = static_cast<float>(s.lastRowStart); cell <= s.cellCount; ++cell) {
        const double i = cell;
        writeCell(console, state.altitudeGrid, i, [&] {
            const double sum = cellAt(console, state, i - s.diagonalOffset) +
                               cellAt(console, state, i - s.rowWidth) +
                               cellAt(console, state, i - s.antiDiagonalOffset) +
                               cellAt(console, state, i - 1) + cellAt(console, state, i);
            return integerPart(sum / 5);
        });
        stepEnd(console, 1221); // also the loop's own step: see stepEnd
    }
}

void smoothInterior(Console& console, ClimateState& state) {
    const TerrainSizes s = terrainSizes(state.parameters.mapScale);
    for (float cell = static_cast<float>(s.diagonalOffset); cell <= s.interiorEnd; ++cell) {
        const double i = cell;
        writeCell(console, state.altitudeGrid, i, [&] {
            const double sum = cellAt(console, state, i - s.diagonalOffset) +
                               cellAt(console, state, i - s.rowWidth) +
                               cellAt(console, state, i - s.antiDiagonalOffset) +
                               cellAt(console, state, i - 1) + cellAt(console, state, i) +
                               cellAt(console, state, i + 1) +
                               cellAt(console, state, i + s.antiDiagonalOffset) +
                               cellAt(console, state, i + s.rowWidth) +
                               cellAt(console, state, i + s.diagonalOffset);
            return integerPart(sum / 9);
        });
        stepEnd(console, 1231); // also the loop's own step: see stepEnd
    }
}

void generateTerrain(Console& console, ClimateState& state) {
    seedAltitudes(console, state);
    stepEnd(console, 1240);
    smoothFirstRow(console, state);
    stepEnd(console, 1241);
    smoothLastRow(console, state);
    stepEnd(console, 1242);
    smoothInterior(console, state);
    stepEnd(console, 1243);
    // The second sweep has no last-row pass.
    smoothFirstRow(console, state);
    stepEnd(console, 1244);
    smoothInterior(console, state);
    stepEnd(console, 1245);
}
