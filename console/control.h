// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The contract between the two threads: the window's (or any front end's) and the logic's.
//
//   window thread                               logic thread
//   -------------                               ------------
//   requestStop ──── stop ────────────────────► at its next step end: stopProgram, which
//                                               unwinds to runLogic; runLogic returns and
//   waits for logicFinished ◄── finished ─────── marks the logic finished, with its exit
//   logicExitStatus ◄────────── status ───────── status (endProgram sets another)
//   requestSuspend ─ suspend ─────────────────► waitWhileSuspended, at its next step end,
//   endSuspend (the next key) ────────────────► until the flag falls
//   requestStop, requestSuspend ─ step end ───► stepEndDue after every step; raiseError raises
//                                               it too, lowerStepEnd lowers it
//   attachRefresher ─ refresher ──────────────► replacePage waits for the refresh only if one
//   refreshMayRun acknowledges ◄─ pause request ─ replacePage asks, waits, replaces, withdraws
//
// The flags are private: every read and write is one of the functions below, so each
// handshake has both halves here. The other channels between the threads are listed in
// docs/architecture.md: the page's shared part (screen_page.h), the key queue (keys.h), the
// pace step (pace.h) and the window's mailboxes (frontend/request_mailboxes.h).

#include "platform.h"

#include <atomic>
#include <functional>

class ControlFlags;
[[noreturn]] void endProgram(ControlFlags& control, int exitStatus);

class ControlFlags {
  public:
    ControlFlags() = default;
    ControlFlags(const ControlFlags&) = delete;
    ControlFlags& operator=(const ControlFlags&) = delete;

  private:
    // Set once when the window is closed or Ctrl+Break is pressed; cleared only by
    // resetControlForReuse.
    std::atomic<bool> stop{false};
    // Pause: the logic waits at its next step end until the window clears this.
    std::atomic<bool> suspend{false};
    // Makes the logic call endOfStep when its current step ends; tested with one relaxed load
    // after every step.
    std::atomic<bool> stepEnd{false};
    // The handshake around replacing the page: the logic raises pauseRequest and waits for
    // pauseAcknowledged, which the window sets at the start or end of a refresh pass once it
    // sees the request; it does not refresh while the request stands.
    std::atomic<bool> pauseRequest{false};
    std::atomic<bool> pauseAcknowledged{false};
    // Whether a window refreshes this page at all; without one nobody acknowledges a pause.
    std::atomic<bool> refresher{false};
    // Set by the logic's thread as it ends, after the exit status the process should end with.
    std::atomic<bool> finished{false};
    std::atomic<int> status{0};

    friend void requestStop(ControlFlags& control);
    friend bool stopRequested(const ControlFlags& control);
    friend void endProgram(ControlFlags& control, int exitStatus);
    friend int runLogic(ControlFlags& control, const std::function<void()>& logic);
    friend bool logicFinished(const ControlFlags& control);
    friend int logicExitStatus(const ControlFlags& control);
    friend void requestSuspend(ControlFlags& control);
    friend bool suspended(const ControlFlags& control);
    friend void endSuspend(ControlFlags& control);
    friend void waitWhileSuspended(ControlFlags& control, Platform& platform);
    friend bool stepEndDue(const ControlFlags& control);
    friend void requestStepEnd(ControlFlags& control);
    friend void lowerStepEnd(ControlFlags& control);
    friend void replacePage(ControlFlags& control, Platform& platform,
                            const std::function<void()>& replace);
    friend void attachRefresher(ControlFlags& control);
    friend bool refreshMayRun(ControlFlags& control);
    friend bool pageReplacementPending(const ControlFlags& control);
    friend void resetControlForReuse(ControlFlags& control);
};

// --- Stop. Window side: Ctrl+Break or closing the window. The logic stops at its next step
// end, or at once while it waits for a typed answer.
void requestStop(ControlFlags& control);
inline bool stopRequested(const ControlFlags& control) {
    return control.stop.load();
}
// Logic side: ends the logic by unwinding its thread to runLogic. Does not return.
[[noreturn]] void stopProgram();
// Logic side: ends the logic as stopProgram does, with the exit status the process is to end
// with (after an error report answered No).
[[noreturn]] void endProgram(ControlFlags& control, int exitStatus);
// The unwinding used by stopProgram; only runLogic catches it.
struct LogicStopped {};
// Runs the logic on the calling thread until it stops, then marks the logic as finished.
// Returns the exit status the process should end with.
int runLogic(ControlFlags& control, const std::function<void()>& logic);
// Window side: whether the logic has finished, and then the status the process ends with.
inline bool logicFinished(const ControlFlags& control) {
    return control.finished.load();
}
int logicExitStatus(const ControlFlags& control);

// --- Pause. Window side: Pause suspends the logic at its next step end; the next key press
// ends the suspension (and is not a key for the program).
void requestSuspend(ControlFlags& control);
inline bool suspended(const ControlFlags& control) {
    return control.suspend.load();
}
void endSuspend(ControlFlags& control);
// Logic side, at a step end: waits while suspended, polling every 10 ms; a stop request,
// before or during the wait, ends the logic.
void waitWhileSuspended(ControlFlags& control, Platform& platform);

// --- Step end. Logic side: the test made after every step (stepEnd, numbers.h) is one relaxed
// load and a branch; everything rare sits behind it.
inline bool stepEndDue(const ControlFlags& control) {
    return control.stepEnd.load(std::memory_order_relaxed);
}
void requestStepEnd(ControlFlags& control);
void lowerStepEnd(ControlFlags& control);

// --- Replacing the page. Logic side: asks the refresh to pause, waits until it has, runs
// `replace`, then lets the refresh go on. Without a refresher `replace` runs at once; a stop
// while waiting ends the logic before anything is replaced.
void replacePage(ControlFlags& control, Platform& platform, const std::function<void()>& replace);
// Window side: a refresher announces itself before the logic starts.
void attachRefresher(ControlFlags& control);
// Window side, at the start and at the end of every refresh pass: false (acknowledging the
// request) while the logic replaces the page; the refresh must then not read it.
bool refreshMayRun(ControlFlags& control);
// Whether the logic waits to replace the page (or is replacing it), without acknowledging.
bool pageReplacementPending(const ControlFlags& control);

// --- For tests and fuzzers that run the logic again on a console they keep: every flag back
// as in a new console. Never while another thread uses the console.
void resetControlForReuse(ControlFlags& control);
