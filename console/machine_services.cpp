// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine_services.h"

// Fills the record with fixed answers. Ticks stay at 0, so a clock based on tick 0 never advances,
// and the wall clock already counts from midnight, so localSecondOfDay returns its argument.
MachineServices stillServices(uint32_t millisecondsSinceMidnight) {
    // Division drops the fraction: 1999 ms gives second 1.
    const int64_t second = millisecondsSinceMidnight / 1000;
    return MachineServices{
        .tickMilliseconds = [] { return uint32_t{0}; },
        .sleepMilliseconds = [](unsigned) {},
        .wallClockSeconds = [second] { return second; },
        .localSecondOfDay = [](int64_t s) { return std::optional<int>(static_cast<int>(s)); },
        .waitForKey = [] {},
        .askYesNo = [](const std::string&, const std::string&) { return true; },
        .playTone = [](double, double) {},
        .numberAccepted = {},
        .cellBoxPainted = {},
    };
}
