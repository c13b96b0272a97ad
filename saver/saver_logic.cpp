// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "saver_logic.h"

#include "frontend/key_decision.h"
#include "frontend/key_dispatch.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"

#include "console/numbers.h"

#include <algorithm>
#include <memory>
#include <variant>

namespace {

// The keys of one start, typed at the number entry's polls as a person's would arrive: each
// press is carried out as the window carries out a person's.
struct Typist {
    std::vector<KeyEvent> presses;
    unsigned keyMilliseconds;
    size_t next = 0;
    uint32_t lastKey = 0;
};

// A press as the window carries out a person's: the program's keys and the pace through the
// window's half of the contract (no box is up while the saver types).
void pressKey(Console& console, const KeyEvent& press) {
    ControlRequests requests{console.flags};
    const KeyEffect effect = decideKey(press, false, requests.suspended());
    if (const auto* program = std::get_if<ProgramKey>(&effect)) {
        giveToProgram(requests, console.keys, *program);
    } else if (const auto* pace = std::get_if<PaceKey>(&effect)) {
        changePace(requests, *pace);
    }
}

void typeWhenDue(Console& console, const SaverRun& run) {
    auto typist = std::make_shared<Typist>(Typist{run.presses, run.keyMilliseconds});
    typist->lastKey = console.services.tickMilliseconds();
    // The machine's own wait of one poll, then the key if its time has come.
    std::function<void()> poll = console.services.waitForKey;
    console.services.waitForKey = [&console, typist, poll = std::move(poll)] {
        if (poll) {
            poll();
        }
        const uint32_t now = console.services.tickMilliseconds();
        if (typist->next < typist->presses.size() &&
            now - typist->lastKey >= typist->keyMilliseconds) {
            pressKey(console, typist->presses[typist->next++]);
            typist->lastKey = now;
        }
    };
}

void endIfStopped(Console& console) {
    if (console.answers.stopRequested()) {
        stopProgram();
    }
}

// Waits, seeing a stop within one slice.
void waitMilliseconds(Console& console, uint32_t milliseconds) {
    MachineServices& services = console.services;
    const uint32_t start = services.tickMilliseconds();
    for (;;) {
        endIfStopped(console);
        const uint32_t waited = services.tickMilliseconds() - start;
        if (waited >= milliseconds) {
            return;
        }
        services.sleepMilliseconds(std::min<uint32_t>(milliseconds - waited, 10));
    }
}

// As the program's start aligns its clock: to the start of the next wall-clock second, so the
// new land is that of a start at that second.
void alignClockForNewStart(Console& console) {
    MachineServices& services = console.services;
    const int64_t start = services.wallClockSeconds();
    int64_t now = start;
    while (now == start) {
        endIfStopped(console);
        services.sleepMilliseconds(1);
        now = services.wallClockSeconds();
    }
    const uint32_t ticks = services.tickMilliseconds();
    const std::optional<int> second = services.localSecondOfDay(now);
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
    const std::function<void()> poll = console.services.waitForKey;
    for (;;) {
        console.services.waitForKey = poll;
        // As a new start of the program: nothing kept from the last land.
        const auto state = std::make_unique<ClimateState>();
        showOneLand(console, *state, run);
        awaitNewStart(console, run);
    }
}
