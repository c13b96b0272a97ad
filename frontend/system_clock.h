// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The operating system's clock and sleeps, as the real program's services take them: a steady
// millisecond counter, sleeps, the wall clock and local time. Each front end puts them into
// its machine's services; the Yes/No box and the tone are the window's.

#include <cstdint>
#include <ctime>
#include <optional>

// A steady millisecond counter (wraps at 2^32).
uint32_t systemTickMilliseconds();
// Sleeps; 0 gives up the rest of the time slice.
void systemSleep(unsigned milliseconds);
// The wall clock in whole seconds.
int64_t systemWallClockSeconds();
// Seconds since local midnight of a point in time, or nothing when the local time is unknown.
std::optional<int> localSecondOfDay(std::time_t when);
// A key poll that finds no key: one poll interval, 10 ms.
void systemKeyPoll();
