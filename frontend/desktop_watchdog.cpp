// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "desktop_watchdog.h"

#include <cstdlib>
#include <system_error>

namespace {

using Clock = std::chrono::steady_clock;

// No other thread is waited for and nothing is flushed: the window thread may be anywhere.
[[noreturn]] void endProcessAtOnce(int status) {
    std::_Exit(status);
}

// A signal once the window is shown: the window loop carries out the stop, and the process
// must have ended within the grace (stopWatchdog wakes this thread on the way out).
void awaitOrderlyEnd(Watchdog& watchdog, int signal) {
    const Clock::time_point until = Clock::now() + watchdog.settings.stopGrace;
    for (;;) {
        switch (waitForStopSignal(*watchdog.wait, until).kind) {
        case SignalWaitEnd::woken:
            return;
        case SignalWaitEnd::timeout:
            endProcessAtOnce(stopSignalStatus(watchdog.settings, signal));
        case SignalWaitEnd::signalled:
            break; // a second signal changes nothing
        }
    }
}

void watch(Watchdog& watchdog, Clock::time_point deadline) {
    for (;;) {
        std::optional<Clock::time_point> until;
        if (watchdog.phase.load() == Watchdog::starting) {
            until = deadline;
        }
        const SignalWaitEnd end = waitForStopSignal(*watchdog.wait, until);
        int starting = Watchdog::starting;
        switch (end.kind) {
        case SignalWaitEnd::woken:
            return;
        case SignalWaitEnd::timeout:
            if (watchdog.phase.compare_exchange_strong(starting, Watchdog::ending)) {
                takeBackStandardError(*watchdog.wait);
                if (watchdog.settings.startDeadlinePassed) {
                    watchdog.settings.startDeadlinePassed();
                }
                endProcessAtOnce(startFailureStatus);
            }
            break; // shown meanwhile
        case SignalWaitEnd::signalled: {
            int none = 0;
            watchdog.stopSignal.compare_exchange_strong(none, end.signal);
            const int signal = watchdog.stopSignal.load();
            // Before the window is shown the window thread is inside SDL, out of reach.
            if (watchdog.phase.compare_exchange_strong(starting, Watchdog::ending)) {
                endProcessAtOnce(stopSignalStatus(watchdog.settings, signal));
            }
            if (starting == Watchdog::shown) {
                awaitOrderlyEnd(watchdog, signal);
            }
            return;
        }
        }
    }
}

} // namespace

Watchdog::Watchdog() = default;

Watchdog::~Watchdog() {
    stopWatchdog(*this);
}

void startWatchdog(Watchdog& watchdog, WatchdogSettings settings) {
    const Clock::time_point deadline = Clock::now() + settings.startDeadline;
    watchdog.settings = std::move(settings);
    watchdog.wait = openStopSignalWait();
    if (!watchdog.wait) {
        return; // the program runs unwatched, as it did before there was a watchdog
    }
    try {
        watchdog.thread = std::thread(watch, std::ref(watchdog), deadline);
    } catch (const std::system_error&) {
        closeStopSignalWait(watchdog.wait, true);
    }
}

bool markWindowShown(Watchdog& watchdog) {
    int starting = Watchdog::starting;
    return watchdog.phase.compare_exchange_strong(starting, Watchdog::shown) ||
           starting == Watchdog::shown;
}

void stopWatchdog(Watchdog& watchdog) {
    if (!watchdog.wait) {
        return;
    }
    watchdog.phase.store(Watchdog::ending);
    wakeStopSignalWait(*watchdog.wait);
    if (watchdog.thread.joinable()) {
        watchdog.thread.join();
    }
    closeStopSignalWait(watchdog.wait, false);
}
