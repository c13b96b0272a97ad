// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program's one routine: the dialogue, the terrain, the temperatures and the display loop.

#include "climate_state.h"

#include <functional>

// Prepares a run, the one sequence every caller uses: the start-up dialogue (grids cleared,
// the random sequence seeded from the clock, the graphics screen, the five answers), the
// terrain and the temperatures. `afterDialogue`, when given, runs between the answers and
// the terrain.
void prepareRun(Console& console, ClimateState& state,
                const std::function<void()>& afterDialogue = {});

// prepareRun, then the display loop; runs until a stop unwinds it.
[[noreturn]] void runClimateProgram(Console& console);
