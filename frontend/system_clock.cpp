// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "system_clock.h"

#include "operating_system.h"

#include <chrono>
#include <thread>

// Supplies a steady millisecond tick, sleeps, wall-clock seconds and the local second of the day.
// The tick keeps only the low 32 bits, so it wraps to 0 after about 49.7 days.
uint32_t systemTickMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void systemSleep(unsigned milliseconds) {
    // Zero gives up the rest of the time slice without a timed sleep.
    if (milliseconds == 0) {
        std::this_thread::yield();
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

int64_t systemWallClockSeconds() {
    return static_cast<int64_t>(std::time(nullptr));
}

std::optional<int> localSecondOfDay(std::time_t when) {
    const std::optional<std::tm> local = localTime(when);
    if (!local) {
        return std::nullopt;
    }
    // 13:05:09 gives 46800 + 300 + 9 = 47109.
    return local->tm_hour * 3600 + local->tm_min * 60 + local->tm_sec;
}

void systemKeyPoll() {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
