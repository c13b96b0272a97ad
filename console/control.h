// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The contract between the two threads: the window's (or any front end's) and the logic's.
// Each thread holds its own half: the window a `ControlRequests`, which can only ask, the
// logic a `ControlAnswers`, which can only answer.
//
//   window thread (ControlRequests)              logic thread (ControlAnswers)
//   -------------------------------              -----------------------------
//   requestStop ──── stop ────────────────────► at its next step end: stopProgram, which
//                                               unwinds to runLogic; runLogic returns and
//   waits for logicFinished ◄── finished ─────── marks the logic finished, with its exit
//   logicExitStatus ◄────────── status ───────── status (endProgram sets another)
//   requestSuspend ─ suspend ─────────────────► waitWhileSuspended, at its next step end,
//   endSuspend (the next key) ────────────────► until the flag falls
//   requestStop, requestSuspend ─ step end ───► stepEndDue after every step; requestStepEnd
//                                               (raiseError) raises it too, lowerStepEnd
//                                               lowers it
//   attachRefresher ─ refresher ──────────────► replacePage waits for the refresh only if one
//   refreshMayRun acknowledges ◄─ pause request ─ replacePage asks, waits, replaces, withdraws
//   setPaceStep ─ pace step ──────────────────► paceStep, one relaxed load a box (pace.h)
//
// The flags are private to both halves: every read and write is one of the halves' functions,
// so each handshake has both its sides here. The other channels between the threads are
// listed in docs/architecture.md: the page's shared part (screen_page.h), the key queue
// (keys.h) and the window's mailboxes (frontend/request_mailboxes.h).

#include "machine_services.h"

#include <atomic>
#include <functional>

class ControlFlags {
  public:
    ControlFlags() = default;
    ControlFlags(const ControlFlags&) = delete;
    ControlFlags& operator=(const ControlFlags&) = delete;

    // For tests and fuzzers that run the logic again on a console they keep: every flag back
    // as in a new console. Never while another thread uses the console.
    void resetForReuse();

  private:
    // Set once when the window is closed or Ctrl+Break is pressed; cleared only by
    // resetForReuse.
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
    // The machine's pace: an index into paceSteps (pace.h), written by the window alone.
    std::atomic<int> paceStep{0};

    friend class ControlRequests;
    friend class ControlAnswers;
};

// The window's half: it asks, and sees whether the logic has finished.
class ControlRequests {
  public:
    explicit ControlRequests(ControlFlags& flags) : flags(&flags) {}

    // --- Stop: Ctrl+Break or closing the window. The logic stops at its next step end, or at
    // once while it waits for a typed answer.
    void requestStop();
    // Whether the logic has finished, and then the status the process ends with.
    bool logicFinished() const { return flags->finished.load(); }
    int logicExitStatus() const;

    // --- Pause: Pause suspends the logic at its next step end; the next key press ends the
    // suspension (and is not a key for the program).
    void requestSuspend();
    bool suspended() const { return flags->suspend.load(); }
    void endSuspend();

    // --- Replacing the page: a refresher announces itself before the logic starts.
    void attachRefresher();
    // At the start and at the end of every refresh pass: false (acknowledging the request)
    // while the logic replaces the page; the refresh must then not read it.
    bool refreshMayRun();
    // Whether the logic waits to replace the page (or is replacing it), without acknowledging.
    bool pageReplacementPending() const;

    // --- The pace: the step the window set last (slowPace and quickenPace move it, pace.h).
    int paceStep() const;
    void setPaceStep(int step);

  private:
    ControlFlags* flags;
};

// The logic's half: it answers the window's requests at its step ends.
class ControlAnswers {
  public:
    explicit ControlAnswers(ControlFlags& flags) : flags(&flags) {}

    // --- Stop.
    bool stopRequested() const { return flags->stop.load(); }
    // Ends the logic as stopProgram does, with the exit status the process is to end with
    // (after an error report answered No).
    [[noreturn]] void endProgram(int exitStatus);
    // Runs the logic on the calling thread until it stops, then marks the logic as finished.
    // Returns the exit status the process should end with.
    int runLogic(const std::function<void()>& logic);

    // --- Pause, at a step end: waits while suspended, polling every 10 ms; a stop request,
    // before or during the wait, ends the logic.
    void waitWhileSuspended(MachineServices& services);

    // --- Step end: the test made after every step (stepEnd, numbers.h) is one relaxed load
    // and a branch; everything rare sits behind it.
    bool stepEndDue() const { return flags->stepEnd.load(std::memory_order_relaxed); }
    void requestStepEnd();
    void lowerStepEnd();

    // --- Replacing the page: asks the refresh to pause, waits until it has, runs `replace`,
    // then lets the refresh go on. Without a refresher `replace` runs at once; a stop while
    // waiting ends the logic before anything is replaced.
    void replacePage(MachineServices& services, const std::function<void()>& replace);
    // --- The pace: the step the window asks for, one relaxed load.
    int paceStep() const { return flags->paceStep.load(std::memory_order_relaxed); }

  private:
    ControlFlags* flags;
};

// Logic side: ends the logic by unwinding its thread to runLogic. Does not return.
[[noreturn]] void stopProgram();
// The unwinding used by stopProgram; only runLogic catches it.
struct LogicStopped {};
