// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The timing of a held key's repeats: the first 500 ms after the press, then one every 30 ms.
// The window asks how many fell due each time it handles events (about every 32 ms).

#include <cstdint>

constexpr uint32_t keyRepeatDelay = 500;
constexpr uint32_t keyRepeatInterval = 30;
// After a stall (a busy machine, a dragged window) at most this many repeats come at once.
constexpr int maxRepeatsAtOnce = 4;

struct KeyRepeatTimer {
    bool active = false;
    uint32_t next = 0; // millisecond tick of the next repeat
};

void startRepeatTimer(KeyRepeatTimer& timer, uint32_t now);
// The number of repeats due by `now` (tick counts may wrap); 0 when not active.
int takeDueRepeats(KeyRepeatTimer& timer, uint32_t now);
