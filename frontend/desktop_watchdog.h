// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The desktop's watchdog (window/desktop.cpp alone uses it): a thread of its own for the two ends
// of the program that the window loop may never get to see.
//
// - The start's deadline. Opening the window, SDL waits for the window system to show it, with
//   no limit of its own: under a window manager that has stopped, for ever. If the window is not
//   shown in time, the start fails as any failed start does: its line on standard error and
//   status 100.
// - The stop signals, SIGTERM, SIGINT and SIGHUP. Once the window is shown, a signal stops the
//   program as a close does, through the window loop, and the process ends with 128 + the
//   signal's number. Before that, or when the orderly stop does not end the process within a
//   moment (the window thread is held up in SDL, say), the watchdog ends it at once with that
//   status. A signal that the program was started with ignored stays ignored: a shell starts a
//   background job with SIGINT ignored, nohup ignores SIGHUP.
//
// The window thread and the watchdog share only `phase` and `stopSignal`.

#include "operating_system.h"
#include "start_failure.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

struct WatchdogSettings {
    std::chrono::milliseconds startDeadline{20000};
    // The orderly stop's time after a signal before the process is ended at once.
    std::chrono::milliseconds stopGrace{300};
    // Says why the start failed, as the process ends with startFailureStatus when the deadline
    // passes.
    std::function<void()> startDeadlinePassed;
    // A stop signal ends the process with status 0 instead of 128 + its number: a screen
    // saver's daemon ends its hack so, and the hack has not failed.
    bool stopSignalsEndCleanly = false;
};

struct Watchdog {
    Watchdog();
    ~Watchdog(); // ends the watching thread, as stopWatchdog does
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    enum Phase : int { starting, shown, ending };
    std::atomic<int> phase{starting};
    // The first stop signal received, 0 while none has come. Written by the watchdog thread.
    std::atomic<int> stopSignal{0};

    WatchdogSettings settings;
    StopSignalWaitPointer wait;
    std::thread thread;
};

constexpr int signalExitStatus(int signal) {
    return 128 + signal;
}
// The status a stop signal ends the process with under these settings.
constexpr int stopSignalStatus(const WatchdogSettings& settings, int signal) {
    return settings.stopSignalsEndCleanly ? 0 : signalExitStatus(signal);
}

// Starts watching. Call it before anything starts a thread: the stop signals are held back
// from every thread of the process but the watchdog's, and threads take that from the thread
// that starts them.
void startWatchdog(Watchdog& watchdog, WatchdogSettings settings);
// Window side: the window is shown. The deadline is off from now on, and a stop signal goes
// through the window loop. False when the deadline has passed already: the start has failed,
// and the watchdog is ending the process.
bool markWindowShown(Watchdog& watchdog);
// Window side: the stop signal received, 0 if none.
inline int receivedStopSignal(const Watchdog& watchdog) {
    return watchdog.stopSignal.load();
}
// Window side, as the program ends: ends the watching thread. Signals that come after it wait
// unseen until the process has ended.
void stopWatchdog(Watchdog& watchdog);
