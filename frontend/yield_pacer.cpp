// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "yield_pacer.h"

// Spaces out clock readings by adapting a stride to how fast yields come; a new pacer begins as if
// a turn had just ended.
YieldPacer startYieldPacer(double now) {
    YieldPacer pacer;
    turnTaken(pacer, now);
    return pacer;
}

bool turnDue(YieldPacer& pacer, double now) {
    if (now - pacer.lastTurn >= turnMilliseconds) {
        // untilReading is 0 here, so without turnTaken the next clockReadingDue would wrap it to
        // 4294967295.
        return true;
    }
    const double gap = now - pacer.lastReading;
    pacer.lastReading = now;
    if (gap < readingMilliseconds / 2 && pacer.stride < longestStride) {
        pacer.stride *= 2;
    } else if (gap > readingMilliseconds && pacer.stride > 1) {
        pacer.stride /= 2;
    }
    pacer.untilReading = pacer.stride;
    return false;
}

void turnTaken(YieldPacer& pacer, double now) {
    pacer.lastTurn = now;
    pacer.lastReading = now;
    pacer.stride = 1;
    pacer.untilReading = 1;
}
