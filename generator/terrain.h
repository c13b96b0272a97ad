// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Terrain: a random seed value for every generated cell, then five smoothing passes.

#include "climate_state.h"

// The sizes derived from the single-precision map scale, each the floor of a quotient taken
// in double precision.
struct TerrainSizes {
    double cellCount;          // floor(10000 / mapScale): cells 1..cellCount are generated
    double rowWidth;           // floor(100 / mapScale): cells a row, the vertical offset
    double antiDiagonalOffset; // floor(99 / mapScale): up-right and down-left neighbours
    double diagonalOffset;     // floor(101 / mapScale): up-left and down-right neighbours
    double lastRowStart;       // floor(9900 / mapScale): first cell of the last-row pass
    double interiorEnd;        // floor(9899 / mapScale): last cell of the interior pass
};

TerrainSizes terrainSizes(float mapScale);

// What a seed that is not kept as a spike becomes, given its third random number.
double replacedSeed(double seed, float random);

void generateTerrain(Console& console, ClimateState& state);
// The passes generateTerrain runs, in order: seedAltitudes, smoothFirstRow, smoothLastRow,
// smoothInterior, smoothFirstRow, smoothInterior.
void seedAltitudes(Console& console, ClimateState& state);
void smoothFirstRow(Console& console, ClimateState& state);
void smoothLastRow(Console& console, ClimateState& state);
void smoothInterior(Console& console, ClimateState& state);
