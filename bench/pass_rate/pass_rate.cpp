// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-pass-rate: the program's display loop in its real front end (the desktop window, or
// the page in the browser build), counting passes. The five answers are typed for it (July,
// the temperature map, outlines and marks, scale 1); from the first pass on it prints the
// passes per second of every whole 2 s (to a batch of passes) on the standard output (the
// browser's console).

#include "console/scripted_keys.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"
#include "window/program.h"

#include <cstdio>
#include <memory>

int main() {
    return runWindowProgram([](Console& console) {
        const auto state = std::make_unique<ClimateState>();
        ScriptedKeys answers{"7\r0\r1\r1\r1\r"};
        const std::function<void()> wait = console.services.waitForKey;
        console.services.waitForKey = typeWhenAsked(console, answers);
        prepareRun(console, *state);
        console.services.waitForKey = wait;
        startDisplayLoop(console, *state);
        constexpr uint32_t periodMilliseconds = 2000;
        // The clock is read once a batch, about a millisecond of passes, so that the count
        // measures the loop and not the clock.
        constexpr long batchPasses = 1024;
        uint32_t periodStart = console.services.tickMilliseconds();
        long passes = 0;
        for (;;) {
            for (long pass = 0; pass < batchPasses; ++pass) {
                runDisplayPass(console, *state);
            }
            passes += batchPasses;
            const uint32_t now = console.services.tickMilliseconds();
            if (now - periodStart >= periodMilliseconds) {
                std::printf("passes/s %.0f\n", passes * 1000.0 / (now - periodStart));
                std::fflush(stdout);
                periodStart = now;
                passes = 0;
            }
        }
    });
}
