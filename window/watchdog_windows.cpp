// The watchdog's wait on Windows. The program there is a program of the desktop without a
// console, so no console event (Ctrl+C, the console closing) ever reaches it; closing its window,
// as the task manager's End task and taskkill do, is the way to stop it. The watchdog keeps the
// start's deadline alone.

#include "watchdog.h"

#include "system_box.h"

#include <condition_variable>
#include <cstdio>
#include <mutex>

struct StopSignalWait {
    std::mutex mutex;
    std::condition_variable changed;
    bool woken = false;
};

void StopSignalWaitEnd::operator()(StopSignalWait* wait) const {
    delete wait;
}

StopSignalWaitPointer openStopSignalWait() {
    return StopSignalWaitPointer(new StopSignalWait);
}

void closeStopSignalWait(StopSignalWaitPointer& wait, bool) {
    wait.reset();
}

SignalWaitEnd waitForStopSignal(StopSignalWait& wait,
                                std::optional<std::chrono::steady_clock::time_point> until) {
    std::unique_lock lock(wait.mutex);
    const auto woken = [&wait] { return wait.woken; };
    if (!until) {
        wait.changed.wait(lock, woken);
        return {SignalWaitEnd::woken};
    }
    return {wait.changed.wait_until(lock, *until, woken) ? SignalWaitEnd::woken
                                                         : SignalWaitEnd::timeout};
}

void wakeStopSignalWait(StopSignalWait& wait) {
    const std::lock_guard lock(wait.mutex);
    wait.woken = true;
    wait.changed.notify_all();
}

void writeStartFailure(StopSignalWait&, const std::string& line) {
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
    // Started from the desktop, the program has no standard error: the line shows in a box.
    if (!standardErrorAttached()) {
        showStartFailureBox(line);
    }
}
