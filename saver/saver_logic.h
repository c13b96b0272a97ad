// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The screen saver's run of the program, on the logic's thread: the program's own start, with
// the answers typed by the saver at a person's pace instead of by a person; the display loop
// until the map is whole; a hold to look at it; then new land from the clock, as a new start
// of the program would make. Everything drawn is the program's own.

#include "frontend/key_translation.h"
#include "generator/climate_state.h"

#include "console/machine_services.h"

#include <cstddef>
#include <cstdint>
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

// The keys of one start as the saver types them, one at a poll of the number entry once a
// person's while has passed since the last. showOneLand starts it over; saverServices types it.
struct SaverTyping {
    std::vector<KeyEvent> presses;
    unsigned keyMilliseconds = 0;
    size_t next = 0;      // the next press to type
    uint32_t lastKey = 0; // the tick of the last press, or of the start
};

// The saver's services: the machine's, whose wait for a key then types the next of `typing`'s
// presses when its time has come, carried out in `console` as the window carries out a
// person's.
MachineServices saverServices(MachineServices machine, Console& console, SaverTyping& typing);

// One land (a land code's at its clock reading): the five answers typed, the terrain, the
// temperatures and the display loop until the map is whole (every cell of the reveal shown, or one
// sweep of the altitude map). The answers are typed through `typing`, which the console's
// services (saverServices) type from.
void showOneLand(Console& console, ClimateState& state, const SaverRun& run, SaverTyping& typing);
// Whether the pass just run finished the map: the sweep runs whole in one pass, the reveal
// once its last cell is shown. `swept` says whether the pass was one of the altitude map.
bool mapFinished(const ClimateState& state, bool swept);
// After a land: the hold, then the machine as a new start of the program finds it: the clock
// aligned to the start of its next second (or, for a land code, held at its reading), the
// random generator as it was before any seeding.
void awaitNewStart(Console& console, const SaverRun& run);
// Lands for ever: one, awaitNewStart, the next (the same one again for a land code). Only a stop
// ends it, unwinding as stopProgram does.
[[noreturn]] void runSaverLogic(Console& console, const SaverRun& run, SaverTyping& typing);
