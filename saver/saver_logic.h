// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The screen saver's run of the program, on the logic's thread: the program's own start, with
// the answers typed by the saver at a person's pace instead of by a person; the display loop
// until the map is whole; a hold to look at it; then new land from the clock, as a new start
// of the program would make. Everything drawn is the program's own.

#include "frontend/key_translation.h"
#include "generator/climate_state.h"

#include <optional>
#include <vector>

struct SaverRun {
    std::vector<KeyEvent> presses; // typed at every start
    int holdSeconds = 10;
    // A key a person types about this often; 0 types each as soon as the question waits.
    unsigned keyMilliseconds = 120;
    // A land code's clock reading (milliseconds since midnight): the clock stands there at
    // every start, so each start, the first and those after a hold, replays that land.
    std::optional<uint32_t> landMilliseconds;
};

// One land (a land code's at its clock reading): the five answers typed, the terrain, the
// temperatures and the display loop until the map is whole (every cell of the reveal shown, or one
// sweep of the altitude map).
void showOneLand(Console& console, ClimateState& state, const SaverRun& run);
// Whether the pass just run finished the map: the sweep runs whole in one pass, the reveal
// once its last cell is shown. `swept` says whether the pass was one of the altitude map.
bool mapFinished(const ClimateState& state, bool swept);
// After a land: the hold, then the machine as a new start of the program finds it: the clock
// aligned to the start of its next second (or, for a land code, held at its reading), the
// random generator as it was before any seeding.
void awaitNewStart(Console& console, const SaverRun& run);
// Lands for ever: one, awaitNewStart, the next (the same one again for a land code). Only a stop
// ends it, unwinding as stopProgram does.
[[noreturn]] void runSaverLogic(Console& console, const SaverRun& run);
