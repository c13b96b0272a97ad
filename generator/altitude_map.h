// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The altitude map, swept row by row in one pass.

#include "climate_state.h"

void sweepAltitudeMap(Console& console, ClimateState& state);
// The colour of the altitude's band; -1 for a value no band holds (only NaN), which leaves
// a cell's colour as it was.
int altitudeColour(float altitude);
