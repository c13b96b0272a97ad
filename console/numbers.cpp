// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "numbers.h"

#include <cmath>
#include <cstring>
#include <string>

// Keeps the random state, the clock base and the pending error, all held in console.numbers. The
// first error raised asks for a step end; until endOfStep clears it, seeding does nothing and the
// clock reads 0. Clock readings count from the base that setClockBase, holdClock or alignClock
// stored.
void seedRandom(Console& console, double value) {
    if (pendingError(console) != 0) {
        return;
    }
    // The bits through memcpy: std::bit_cast is not in every standard library yet.
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const auto high = static_cast<uint32_t>(bits >> 32);
    // Folds the double's upper half to 16 bits; the lower half has no effect. For 1.0, high is
    // 0x3FF00000 and key is 0x3FF0.
    const uint32_t key = (high ^ (high >> 16)) & 0xFFFF;
    uint32_t& state = console.numbers.randomState;
    // The old low byte survives, so the same seed can start different sequences.
    state = key * 256 + (state & 0xFF);
    noteSeedReading(console.land, static_cast<float>(value));
}

void setClockBase(Console& console, uint32_t ticks, uint32_t millisecondsSinceMidnight) {
    console.numbers.clockBaseTicks = ticks;
    console.numbers.clockBaseMs = millisecondsSinceMidnight;
    console.numbers.clockHeld = false;
}

void holdClock(Console& console, uint32_t millisecondsSinceMidnight) {
    console.numbers.clockBaseMs = millisecondsSinceMidnight;
    console.numbers.clockHeld = true;
}

void alignClock(Console& console) {
    alignClock(console, console.services.sleepMilliseconds);
}

void alignClock(Console& console, const std::function<void(unsigned)>& sleep) {
    MachineServices& services = console.services;
    const int64_t start = services.wallClockSeconds();
    int64_t now = start;
    // Any change ends the wait, even a clock set back.
    while (now == start) {
        sleep(1);
        now = services.wallClockSeconds();
    }
    // Read straight after the second changes, before the local time lookup can add delay to the
    // base.
    const uint32_t ticks = services.tickMilliseconds();
    const std::optional<int> second = services.localSecondOfDay(now);
    setClockBase(console, ticks, second ? static_cast<uint32_t>(*second) * 1000u : 0u);
}

float clockSeconds(Console& console) {
    if (pendingError(console) != 0) {
        return 0.0f;
    }
    // Unsigned subtraction survives the counter's wrap: base 0xFFFFFFF0 and tick 0x10 give 32.
    const uint32_t elapsed = console.numbers.clockHeld ? 0
                                                       : console.services.tickMilliseconds() -
                                                             console.numbers.clockBaseTicks;
    // Past midnight the reading starts again: 86399000 + 2000 gives 1000.
    const uint32_t ms = (elapsed + console.numbers.clockBaseMs) % 86400000u;
    const double seconds = ms / 1000.0;
    // Rounds to whole ticks: 1000 ms is 18.2 ticks, so 18, read as about 0.989 s.
    const double ticks = std::nearbyint(seconds * 18.2);
    return static_cast<float>(ticks / 18.2);
}

double integerPart(double value) {
    // Rounds downwards, so -2.5 gives -3 where a cast would give -2.
    return std::floor(value);
}

void raiseError(Console& console, int32_t code) {
    if (console.numbers.pendingError != 0) {
        return;
    }
    console.numbers.pendingError = code;
    console.answers.requestStepEnd();
}

const char* errorMessage(int32_t code) {
    switch (code) {
    case illegalFunctionCall:
        return "Illegal function call";
    case subscriptOutOfRange:
        return "Subscript out of range";
    default:
        return "Unprintable error";
    }
}

void endOfStep(Console& console, int position) {
    // Lowered before the waits below, so a request raised during them is not cleared here.
    console.answers.lowerStepEnd();
    console.answers.waitWhileSuspended(console.services);
    const int32_t code = console.numbers.pendingError;
    if (code == 0) {
        return;
    }
    const std::string title = "Unhandled Error #" + std::to_string(code);
    const std::string text =
        "Line:" + std::to_string(position) + "\n" + errorMessage(code) + "\nContinue?";
    if (console.services.askYesNo(title, text)) {
        // The failed operation is not retried; the logic goes on with whatever value it was given.
        console.numbers.pendingError = 0;
        return;
    }
    console.answers.endProgram(exitAfterErrorReport);
}
