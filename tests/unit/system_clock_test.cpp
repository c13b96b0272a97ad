// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/numbers.h"
#include "frontend/system_clock.h"
#include "support/time_zone.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

namespace {

// Checks the conversion of a time to the local second of the day, and the alignment of the console
// clock with the start of a wall-clock second. The first test changes the time zone of the process
// and puts it back at the end. The second uses the real clock, so it really waits and has to allow
// for time passing between its readings.
TEST(SystemClock, LocalSecondOfDayFollowsTheTimeZone) {
    const char* saved = std::getenv("TZ");
    // Copied because changing the environment may invalidate the pointer from getenv.
    const std::string previous = saved ? saved : "";
    setTimeZone("UTC0");
    EXPECT_EQ(localSecondOfDay(0), 0);
    // The thousand whole days drop out, leaving 3600 + 61 = 3661.
    EXPECT_EQ(localSecondOfDay(86400 * 1000 + 3600 + 61), 3661);
    EXPECT_EQ(localSecondOfDay(86399), 86399);
    setTimeZone("XST-2"); // two hours east
    EXPECT_EQ(localSecondOfDay(0), 7200);
    setTimeZone(saved ? previous.c_str() : nullptr);
}

TEST(SystemClock, AlignsTheClockOnTheNextWallClockSecond) {
    auto console = std::make_unique<Console>();
    console->services = MachineServices{
        .tickMilliseconds = systemTickMilliseconds,
        .sleepMilliseconds = systemSleep,
        .wallClockSeconds = systemWallClockSeconds,
        .localSecondOfDay = [](int64_t second) { return localSecondOfDay(second); },
        .waitForKey = systemKeyPoll,
        .askYesNo = [](const std::string&, const std::string&) { return true; },
        .playTone = [](double, double) {},
        .numberAccepted = {},
        .cellBoxPainted = {},
    };
    const int64_t before = console->services.wallClockSeconds();
    alignClock(*console);
    const int64_t after = console->services.wallClockSeconds();
    EXPECT_GT(after, before);
    // Unsigned subtraction stays right even if the tick count wraps between the two readings.
    const uint32_t sinceBase =
        console->services.tickMilliseconds() - console->numbers.clockBaseTicks;
    EXPECT_LT(sinceBase, 1000u) << "the base is the tick count at the new second";
    const std::optional<int> second = localSecondOfDay(after);
    ASSERT_TRUE(second);
    // Same second or the one after it (the test may have crossed a boundary since).
    const uint32_t base = console->numbers.clockBaseMs;
    // If the local second is 3661, the base must be 3661000 or, one second earlier, 3660000.
    EXPECT_TRUE(base == static_cast<uint32_t>(*second) * 1000 ||
                base + 1000 == static_cast<uint32_t>(*second) * 1000)
        << base;
}

} // namespace
