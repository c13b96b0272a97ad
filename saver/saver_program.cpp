// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "saver_program.h"

#include "saver_logic.h"

#include "frontend/land_code.h"
#include "frontend/operating_system.h"

#include <ctime>

// Turns the options into a SaverRun, the key presses to type, the hold time and, for a land code,
// the clock reading its land starts from, then hands it to the window session. The caller's hook
// is wrapped so that the pace is set first. A speed missing from paceSteps falls back to step 0.
int runSaver(const SaverOptions& options, const WindowRole& role) {
    SaverRun run;
    run.presses =
        options.land ? landKeyPresses(options.land->keys) : saverKeyPresses(options.answers);
    if (options.land) {
        run.landMilliseconds = firstMillisecondOfTick(options.land->clockTick);
    }
    run.holdSeconds = options.holdSeconds;
    WindowRole saverRole = role;
    const int step = paceStepOf(options.stepsPerSecond).value_or(0);
    saverRole.beforeLogic = [step, &role](Console& console) {
        // As Ctrl+F11 would set it, before the first box.
        ControlRequests(console.flags).setPaceStep(step);
        if (role.beforeLogic) {
            role.beforeLogic(console);
        }
    };
    return runWindowProgram([&run](Console& console) { runSaverLogic(console, run); }, saverRole);
}

// tm_mon counts from 0, so December's 11 becomes 12.
int monthToday() {
    const std::optional<std::tm> today = localTime(std::time(nullptr));
    return today ? today->tm_mon + 1 : 1;
}
