// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The start-up dialogue: seeds the random sequence from the clock, switches to the graphics
// screen, asks the five questions, clamps the map size and looks up the month.

#include "climate_state.h"

void runStartupDialogue(Console& console, ClimateState& state);

// The month's base temperature; 0 for anything but the whole numbers 1 to 12.
float monthBaseTemperature(float month);
