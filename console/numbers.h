// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Number services: the random generator, the time-of-day clock, integer parts, grid indices,
// run-time errors and the end-of-step point where pause, stop and error reports take effect.

#include "console.h"

#include <cmath>
#include <cstdint>
#include <functional>
#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

// Run-time error codes the logic can raise.
constexpr int32_t illegalFunctionCall = 5;
constexpr int32_t subscriptOutOfRange = 9;

// Exit status when the user answers No to a run-time error report.
constexpr int exitAfterErrorReport = 1;

void seedRandom(Console& console, double value);
// Steps the one random sequence and returns its new 24-bit state, whose value is the state
// over 2^24. While an error is pending the state stays and the value is 0.
inline uint32_t nextRandomBits(Console& console) {
    if (console.numbers.pendingError != 0) {
        return 0;
    }
    uint32_t& state = console.numbers.randomState;
    state = (state * 16598013u + 12820163u) & 0xFFFFFF;
    return state;
}
// The next value of the one random sequence, a multiple of 2^-24 in [0, 1).
inline float nextRandom(Console& console) {
    return static_cast<float>(nextRandomBits(console)) / 16777216.0f;
}
// floor(r * n) for the random value r of `bits`, in integers. The same as in floating point
// for n up to 256: r * n is then exact in double precision and bits * n fits in 32 bits.
inline uint32_t scaledRandom(uint32_t bits, uint32_t n) {
    return bits * n >> 24;
}

// Fixes the clock base: the given tick count falls on `millisecondsSinceMidnight`.
void setClockBase(Console& console, uint32_t ticks, uint32_t millisecondsSinceMidnight);
// The clock stands at `millisecondsSinceMidnight` from now on: a land replayed from its code
// seeds from the reading the code names, however long its start takes.
void holdClock(Console& console, uint32_t millisecondsSinceMidnight);
// Waits for the wall clock's next second and fixes the clock base to its start.
void alignClock(Console& console);
// The same, sleeping with `sleep` between readings: a front end takes its window's turns there.
void alignClock(Console& console, const std::function<void(unsigned)>& sleep);
// Seconds since local midnight, in ticks of 1/18.2 s.
float clockSeconds(Console& console);

// Floor: the largest whole number not above the value.
double integerPart(double value);
// Nearest integer, ties to even. Values beyond 32 bits (and NaN) give INT32_MIN, which no
// bound test passes.
inline int32_t roundToIndex(double value) {
#if defined(__SSE2__) || defined(_M_X64)
    // The processor's own conversion rounds in the current mode, nearest and ties to even as
    // the program never changes it, and gives INT32_MIN for what does not fit: one instruction.
    return _mm_cvtsd_si32(_mm_set_sd(value));
#else
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -2147483648.0 && rounded < 2147483648.0)) {
        return INT32_MIN;
    }
    return static_cast<int32_t>(rounded);
#endif
}
// Records the first error of a step and asks for the step's end.
void raiseError(Console& console, int32_t code);

// The index when it lies in 0..10000; otherwise raises error 9 and gives 0.
inline int32_t checkIndex(Console& console, int32_t index) {
    if (static_cast<uint32_t>(index) < 10001u) [[likely]] {
        return index;
    }
    raiseError(console, subscriptOutOfRange);
    return 0;
}
inline int32_t pendingError(const Console& console) {
    return console.numbers.pendingError;
}
const char* errorMessage(int32_t code);

// Acts on the step-end request: waits while suspended, stops on a stop request, reports a
// pending error. Positions are numbered MMSS: MM the module of the logic (11 start-up,
// 12 terrain, 13 temperatures, 14 display loop, 15 temperature map, 16 altitude map), SS the
// step within it.
void endOfStep(Console& console, int position);

// The test made after every step of the logic: one relaxed load and a branch. A loop's own
// step (its counter and its test) shares the step end of the last step of its body: nothing
// that a pause or a stop could be seen to interrupt lies between the two.
inline void stepEnd(Console& console, int position) {
    if (console.answers.stepEndDue()) [[unlikely]] {
        endOfStep(console, position);
    }
}
