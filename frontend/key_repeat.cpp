// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_repeat.h"

namespace {
// Counts a held key's repeats from millisecond ticks: startRepeatTimer arms the timer,
// takeDueRepeats moves it on. The signed difference survives a wrap: now 5 is 7 past tick
// 0xFFFFFFFE.
bool reached(uint32_t now, uint32_t tick) {
    return static_cast<int32_t>(now - tick) >= 0;
}
} // namespace

void startRepeatTimer(KeyRepeatTimer& timer, uint32_t now) {
    timer.active = true;
    timer.next = now + keyRepeatDelay;
}

int takeDueRepeats(KeyRepeatTimer& timer, uint32_t now) {
    if (!timer.active) {
        return 0;
    }
    int due = 0;
    while (reached(now, timer.next) && due < maxRepeatsAtOnce) {
        ++due;
        timer.next += keyRepeatInterval;
    }
    // With next 1000 and now 1200, four repeats lead to 1120, still due, so next becomes 1230.
    if (reached(now, timer.next)) {
        timer.next = now + keyRepeatInterval; // drop what a stall held up
    }
    return due;
}
