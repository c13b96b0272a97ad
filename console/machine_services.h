// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The machine's services: what the outside world provides to the console (time, sleeping, the
// Yes/No box, the tone). Each front end makes the whole record in one function of its own
// (desktopServices, the screen saver's saverServices, browserServices, snapshotServices, the
// tests' stillServices and the table's hostServices) and hands it to the console before the
// logic starts; nothing else sets its slots, so the console and the logic never depend on a
// display.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

struct MachineServices {
    // A steady millisecond counter (wraps at 2^32).
    std::function<uint32_t()> tickMilliseconds;
    // Sleeps for the given number of milliseconds; 0 just gives up the rest of the time slice.
    std::function<void(unsigned)> sleepMilliseconds;
    // The wall clock in whole seconds.
    std::function<int64_t()> wallClockSeconds;
    // Seconds since local midnight of a wall-clock second, if the local time is known.
    std::function<std::optional<int>(int64_t)> localSecondOfDay;
    // Called by the number entry when no key is waiting: the real window sleeps one poll
    // interval (10 ms); the snapshot tool hands over its next scripted key instead.
    std::function<void()> waitForKey;
    // Shows a modal Yes/No box and waits for the answer; true means Yes.
    std::function<bool(const std::string& title, const std::string& text)> askYesNo;
    // Sounds a tone of the given pitch and length, returning when it has finished.
    std::function<void(double hertz, double seconds)> playTone;
    // Called by the number entry once Enter has accepted an answer and the cursor has moved to
    // the next row: the page tells the accepted line before the logic goes on. Empty elsewhere.
    std::function<void()> numberAccepted;
    // Called after every cell box a map paints; the snapshot tool takes its animation frames
    // here. Empty elsewhere.
    std::function<void()> cellBoxPainted;
};

// Services whose clock stands still at the given milliseconds since midnight and whose
// sleeps return at once; the Yes/No box answers Yes and the tone is silent. Its wall clock
// never reaches the next second, so fix the clock with setClockBase, not alignClock.
MachineServices stillServices(uint32_t millisecondsSinceMidnight);
