// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "climate_program.h"

#include "display_loop.h"
#include "startup.h"
#include "temperature.h"
#include "terrain.h"

#include <memory>

// Runs the stages in the order their data needs, all on one shared state: the answers come first
// and the display loop last.
void prepareRun(Console& console, ClimateState& state, const std::function<void()>& afterDialogue) {
    runStartupDialogue(console, state);
    if (afterDialogue) {
        afterDialogue();
    }
    generateTerrain(console, state);
    deriveTemperatures(console, state);
}

void runClimateProgram(Console& console) {
    // Three grids of 10001 floats take about 120 KB, a lot for a small stack; unwinding frees
    // them.
    const auto state = std::make_unique<ClimateState>();
    prepareRun(console, *state);
    runDisplayLoop(console, *state);
}
