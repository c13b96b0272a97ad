// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The temperature map, revealed one random unvisited cell a pass on a 100x100 layout.

#include "climate_state.h"

void revealTemperatureCell(Console& console, ClimateState& state);
void pickUnvisitedCell(Console& console, ClimateState& state);
// The colour of the temperature's band; -1 for a value no band holds (only NaN), which leaves
// a cell's colour as it was.
int temperatureColour(float temperature);
void drawMountainMarks(Console& console, ClimateState& state);
void drawFreezingOutline(Console& console, ClimateState& state);
