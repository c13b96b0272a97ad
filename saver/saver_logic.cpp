// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "saver_logic.h"

#include "frontend/key_dispatch.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"

#include "console/numbers.h"

#include <algorithm>
#include <memory>

namespace {

// The keys of one start, typed at the number entry's polls as a person's would arrive: each
// press is carried out as the window carries out a person's.
struct Typist {
    std::vector<KeyEvent> presses;
    unsigned keyMilliseconds;
    size_t next = 0;
    uint32_t lastKey = 0;
};

void typeWhenDue(Console& console, const SaverRun& run) {
    auto typist = std::make_shared<Typist>(Typist{run.presses, run.keyMilliseconds});
    typist->lastKey = console.platform.tickMilliseconds();
    // The machine's own wait of one poll, then the key if its time has come.
    std::function<void()> poll = console.platform.waitForKey;
    console.platform.waitForKey = [&console, typist, poll = std::move(poll)] {
        if (poll) {
            poll();
        }
        const uint32_t now = console.platform.tickMilliseconds();
        if (typist->next < typist->presses.size() &&
            now - typist->lastKey >= typist->keyMilliseconds) {
            dispatchKey(console, typist->presses[typist->next++], false);
            typist->lastKey = now;
        }
    };
}

void endIfStopped(Console& console) {
    if (stopRequested(console.control)) {
        stopProgram();
    }
}

// Waits, seeing a stop within one slice.
void waitMilliseconds(Console& console, uint32_t milliseconds) {
    Platform& platform = console.platform;
    const uint32_t start = platform.tickMilliseconds();
    for (;;) {
        endIfStopped(console);
        const uint32_t waited = platform.tickMilliseconds() - start;
        if (waited >= milliseconds) {
            return;
        }
        platform.sleepMilliseconds(std::min<uint32_t>(milliseconds - waited, 10));
    }
}

// As the program's start aligns its clock: to the start of the next wall-clock second, so the
// new land is that of a start at that second.
void alignClockForNewStart(Console& console) {
    Platform& platform = console.platform;
    const int64_t start = platform.wallClockSeconds();
    int64_t now = start;
    while (now == start) {
        endIfStopped(console);
        platform.sleepMilliseconds(1);
        now = platform.wallClockSeconds();
    }
    const uint32_t ticks = platform.tickMilliseconds();
    const std::optional<int> second = platform.localSecondOfDay(now);
    setClockBase(console, ticks, second ? static_cast<uint32_t>(*second) * 1000u : 0u);
}

} // namespace

bool mapFinished(const ClimateState& state, bool swept) {
    return swept || state.markedCells >= 10000;
}

void showOneLand(Console& console, ClimateState& state, const SaverRun& run) {
    if (run.landMilliseconds) {
        holdClock(console, *run.landMilliseconds);
    }
    typeWhenDue(console, run);
    prepareRun(console, state);
    startDisplayLoop(console, state);
    for (;;) {
        const bool swept = state.parameters.mapMode == 1;
        runDisplayPass(console, state);
        stepEnd(console, 1413);
        if (mapFinished(state, swept)) {
            return;
        }
    }
}

void awaitNewStart(Console& console, const SaverRun& run) {
    waitMilliseconds(console, static_cast<uint32_t>(run.holdSeconds) * 1000u);
    // A land code's clock stands at its reading; showOneLand holds it there again.
    if (!run.landMilliseconds) {
        alignClockForNewStart(console);
    }
    // Seeding keeps the generator's low byte, so a new start must begin from the first state.
    console.numbers.randomState = NumberState{}.randomState;
}

void runSaverLogic(Console& console, const SaverRun& run) {
    const std::function<void()> poll = console.platform.waitForKey;
    for (;;) {
        console.platform.waitForKey = poll;
        // As a new start of the program: nothing kept from the last land.
        const auto state = std::make_unique<ClimateState>();
        showOneLand(console, *state, run);
        awaitNewStart(console, run);
    }
}
