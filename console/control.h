// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The contract between the two threads: the window's (or any front end's) and the logic's.
//
//   window thread                               logic thread
//   -------------                               ------------
//   requestStop ──── stopRequested ───────────► at its next step end: stopProgram, which
//                                               unwinds to runLogic; runLogic returns and
//   waits for logicFinished ◄─────────────────── sets logicFinished
//   requestSuspend ─ suspendRequested ────────► waitWhileSuspended, at its next step end,
//   endSuspend (the next key) ────────────────► until the flag falls
//   refreshMayRun acknowledges ◄─ refreshPauseRequested ── replacePage asks, waits, replaces
//
// Besides these flags the threads share only the screen page (screen_page.h: the pixels and
// the `changed` flag), the key queue (keys.h), and the window's Yes/No and tone mailboxes
// (frontend/request_mailboxes.h), which the logic reaches through its platform record.

#include "platform.h"

#include <atomic>
#include <functional>

struct ControlFlags {
    // Set once when the window is closed or Ctrl+Break is pressed; never cleared.
    std::atomic<bool> stopRequested{false};
    // Pause: the logic waits at its next step end until the window clears this.
    std::atomic<bool> suspendRequested{false};
    // Makes the logic call endOfStep when its current step ends. Raised by the window's stop
    // and pause requests and by raiseError; tested with one relaxed load after every step.
    std::atomic<bool> stepEndRequested{false};
    // The handshake around replacing the page: the logic raises refreshPauseRequested and
    // waits for refreshPaused, which the window sets at the start or end of a refresh pass
    // once it sees the request, and it does not refresh while the request stands.
    std::atomic<bool> refreshPauseRequested{false};
    std::atomic<bool> refreshPaused{false};
    // Whether a window refreshes this page at all; without one nobody acknowledges a pause.
    std::atomic<bool> refresherPresent{false};
    // Set by the logic's thread as it ends, with the exit status the process should end with.
    std::atomic<bool> logicFinished{false};
    std::atomic<int> exitStatus{0};
};

// --- Stop. Window side: Ctrl+Break or closing the window. The logic stops at its next step
// end, or at once while it waits for a typed answer.
void requestStop(ControlFlags& control);
inline bool stopRequested(const ControlFlags& control) {
    return control.stopRequested.load();
}
// Logic side: ends the logic by unwinding its thread to runLogic. Does not return.
[[noreturn]] void stopProgram();
// The unwinding used by stopProgram; only runLogic catches it.
struct LogicStopped {};
// Runs the logic on the calling thread until it stops, then marks the logic as finished.
// Returns the exit status the process should end with.
int runLogic(ControlFlags& control, const std::function<void()>& logic);
inline bool logicFinished(const ControlFlags& control) {
    return control.logicFinished.load();
}

// --- Pause. Window side: Pause suspends the logic at its next step end; the next key press
// ends the suspension (and is not a key for the program).
void requestSuspend(ControlFlags& control);
inline bool suspended(const ControlFlags& control) {
    return control.suspendRequested.load();
}
void endSuspend(ControlFlags& control);
// Logic side, at a step end: waits while suspended, polling every 10 ms; a stop request,
// before or during the wait, ends the logic.
void waitWhileSuspended(ControlFlags& control, Platform& platform);

// --- Step end. Logic side: the test made after every step (stepEnd, numbers.h) is one relaxed
// load and a branch; everything rare sits behind it.
inline bool stepEndDue(const ControlFlags& control) {
    return control.stepEndRequested.load(std::memory_order_relaxed);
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
