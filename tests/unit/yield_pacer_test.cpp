// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/yield_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

struct Yields {
    long readings = 0;
    long turns = 0;
    double latest = 0; // the most a turn came after 10 ms of logic
};

// Yields on a clock that the passes between them move on, as the browser's sleep uses the
// pacer; each turn takes `turn` ms of the browser's own. A pass costs what `passCost` says for
// the turns taken so far.
Yields yieldFor(double milliseconds, const std::function<double(long)>& passCost, double turn = 2) {
    double now = 0;
    YieldPacer pacer = startYieldPacer(now);
    Yields run;
    while (now < milliseconds) {
        now += passCost(run.turns);
        if (!clockReadingDue(pacer)) {
            continue;
        }
        ++run.readings;
        if (!turnDue(pacer, now)) {
            continue;
        }
        ++run.turns;
        run.latest = std::max(run.latest, now - pacer.lastTurn - turnMilliseconds);
        now += turn;
        turnTaken(pacer, now);
    }
    return run;
}

// A pass of the reveal takes about a microsecond in the page, a sweep tens of milliseconds;
// whatever they cost, the turns come on time and the clock is read only as often as that needs.
TEST(YieldPacer, ReadsTheClockOnlyAsOftenAsTurnsOnTimeNeed) {
    const struct {
        double passMilliseconds;
        long mostReadingsPerTurn;
        double latest; // beyond the 10 ms
    } cases[] = {
        {0.0001, 40, 1.0}, // far quicker passes than the page's
        {0.001, 30, 1.0},  // the reveal in the page: 10,000 yields a turn, read 30 times at most
        {0.05, 30, 1.05},  {0.4, 30, 1.2},
        {3, 4, 3},   // a sweep of a small map: every pass reads the clock
        {25, 1, 25}, // a long sweep: a turn after every pass
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.passMilliseconds);
        const Yields run = yieldFor(10000, [&](long) { return c.passMilliseconds; });
        const double logicMilliseconds = std::max(turnMilliseconds, c.passMilliseconds);
        EXPECT_GE(run.turns, static_cast<long>(10000 / (logicMilliseconds + c.latest + 2)));
        EXPECT_LE(run.latest, c.latest);
        EXPECT_LE(run.readings, (run.turns + 1) * c.mostReadingsPerTurn);
    }
}

// What makes passes longer comes with a turn (a key that switches to the sweep, a new pace):
// after every turn the stride starts again from one reading a yield, so the first long pass is
// followed by a reading, and the turns stay on time.
TEST(YieldPacer, StartsAgainAfterEveryTurn) {
    // The reveal for 50 turns, then sweeps of 5 ms a pass, then the reveal again.
    const Yields run =
        yieldFor(3000, [](long turns) { return turns < 50 || turns >= 150 ? 0.001 : 5.0; });
    EXPECT_LE(run.latest, 5.0);
    EXPECT_GT(run.turns, 3000 / (15 + 2) - 5);

    // Step by step: quick readings double the stride, a slow one halves it, a turn resets it.
    YieldPacer pacer = startYieldPacer(0);
    const auto yieldsToReading = [&pacer] {
        int yields = 1;
        while (!clockReadingDue(pacer)) {
            ++yields;
        }
        return yields;
    };
    EXPECT_EQ(yieldsToReading(), 1);
    EXPECT_FALSE(turnDue(pacer, 0.1));
    EXPECT_EQ(yieldsToReading(), 2);
    EXPECT_FALSE(turnDue(pacer, 0.2));
    EXPECT_EQ(yieldsToReading(), 4);
    EXPECT_FALSE(turnDue(pacer, 2.0)); // 1.8 ms since the last reading
    EXPECT_EQ(yieldsToReading(), 2);
    EXPECT_FALSE(turnDue(pacer, 2.8)); // 0.8 ms: kept
    EXPECT_EQ(yieldsToReading(), 2);
    EXPECT_TRUE(turnDue(pacer, 10));
    turnTaken(pacer, 12);
    EXPECT_EQ(yieldsToReading(), 1);
    EXPECT_FALSE(turnDue(pacer, 21.9));
    EXPECT_EQ(yieldsToReading(), 1);
    EXPECT_TRUE(turnDue(pacer, 22));
}

} // namespace
