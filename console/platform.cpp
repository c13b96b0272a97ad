// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "platform.h"

// Ticks stay at 0 and sleeps return at once, so no real time passes here.
Platform stillPlatform(uint32_t millisecondsSinceMidnight) {
    Platform platform;
    platform.tickMilliseconds = [] { return uint32_t{0}; };
    platform.sleepMilliseconds = [](unsigned) {};
    const int64_t second = millisecondsSinceMidnight / 1000;
    platform.wallClockSeconds = [second] { return second; };
    // The clock above already counts from midnight, so its value passes straight through:
    // 45,296,789 ms gives 45296 from both.
    platform.localSecondOfDay = [](int64_t s) { return std::optional<int>(static_cast<int>(s)); };
    platform.waitForKey = [] {};
    platform.askYesNo = [](const std::string&, const std::string&) { return true; };
    platform.playTone = [](double, double) {};
    return platform;
}
