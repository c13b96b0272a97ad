// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The endless display loop: one key a pass, then one temperature reveal step or one altitude
// sweep.

#include "climate_state.h"

#include "console/text_console.h"

// The clear and the starting extremes that precede the first pass.
void startDisplayLoop(Console& console, ClimateState& state);
// One pass of the loop: pollMapKey, then the step of the selected map.
void runDisplayPass(Console& console, ClimateState& state);
// startDisplayLoop, then passes for ever.
[[noreturn]] void runDisplayLoop(Console& console, ClimateState& state);

void pollMapKey(Console& console, ClimateState& state);
// Whether a key the loop reads selects the temperature map, or the altitude map.
bool selectsTemperatureMap(const Text& key);
bool selectsAltitudeMap(const Text& key);

// The most cell boxes one pass can paint with these parameters, whichever map it shows: a
// reveal step paints one, an altitude sweep one for every cell of its square of rows.
long mostCellBoxesInPass(const MapParameters& parameters);
