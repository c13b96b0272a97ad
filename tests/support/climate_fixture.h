// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A console on the graphics screen and a climate state of its own, for tests of the logic; and
// a model of the random sequence, to predict or steer what the logic draws.

#include "console/console.h"
#include "generator/climate_state.h"

#include <cstdint>
#include <memory>

struct ClimateFixture {
    std::unique_ptr<Console> console;
    std::unique_ptr<ClimateState> state;
};

// A still console switched to the 640x480 screen, and a state with the given map scale.
ClimateFixture climateFixture(float mapScale = 1);

// A July run prepared as the program prepares it, the answers typed at the questions and the
// clock at noon, with the display loop started.
ClimateFixture julyMap(float mapScale, float mapMode, float lines = 0, float dots = 0);

// The random state after one draw, and before it.
uint32_t nextRandomState(uint32_t state);
uint32_t previousRandomState(uint32_t state);
// How many draws lead from one random state to another (-1 if not within `limit`).
long drawsBetween(uint32_t from, uint32_t to, long limit = 1 << 24);
// A random state from which pickUnvisitedCell's first attempt lands on (column, row).
uint32_t randomStateForPick(int column, int row);

// Number of cells 1..10000 whose visited mark is 1.
int countMarks(const ClimateState& state);
