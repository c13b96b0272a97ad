// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// How often the browser build's zero-length sleep reads the clock. The logic yields on every
// pass, and the browser gets a turn once the logic has kept the thread for 10 ms; reading the
// clock to know that costs more than a pass. So the clock is read only every `stride` yields:
// the stride doubles while readings come less than half a millisecond apart and halves while
// they come more than a millisecond apart, so a turn comes at most about a millisecond late.
// After every turn it starts again from 1: a key taken in a turn may switch to the altitude
// sweep, whose passes are thousands of times longer than a reveal's.

#include <cstdint>

// The longest the logic keeps the thread before the browser gets a turn.
constexpr double turnMilliseconds = 10;
// Readings are kept between half this and this far apart.
constexpr double readingMilliseconds = 1;
constexpr uint32_t longestStride = 1 << 14;

struct YieldPacer {
    double lastTurn = 0; // milliseconds on the clock the pacer is given
    double lastReading = 0;
    uint32_t stride = 1;
    uint32_t untilReading = 1;
};

// A pacer whose last turn ended at `now`.
YieldPacer startYieldPacer(double now);
// On every zero-length sleep: whether to read the clock this time.
inline bool clockReadingDue(YieldPacer& pacer) {
    return --pacer.untilReading == 0;
}
// With the clock read: whether the browser's turn is due now. If not, the next reading is
// set; if so, call turnTaken once the turn has ended.
bool turnDue(YieldPacer& pacer, double now);
// A turn (or any other sleep) ended at `now`.
void turnTaken(YieldPacer& pacer, double now);
