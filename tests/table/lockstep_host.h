// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A host of the window's session that steps it deterministically in one process: the logic
// runs on a thread of its own, as on the desktop, but only while the host hands it the turn,
// and the clock is the host's, pinned through the machine's services. Time passes
// when the logic sleeps (and a little with each painted box); the window takes a turn every
// 16 ms of it, as the desktop loop does. Everything either thread does happens in its turn, so
// a run is the same on every machine, at any load.

#include "window/session.h"
#include "window/session_probe.h"

#include "console/console.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct HostClock {
    bool still = false;      // the wall clock stands at its first second for ever
    int64_t startSecond = 0; // the wall clock's second of the day at the start
};

struct LockstepHost {
    std::unique_ptr<Session> session = std::make_unique<Session>();
    std::thread logic;
    std::mutex mutex;
    std::condition_variable turnChanged;
    bool logicTurn = false;

    HostClock clock;
    // The host's time in microseconds since the start; what the logic reads and sleeps on.
    int64_t now = 0;
    int64_t nextWindowTurn = 0;
    int64_t logicWake = 0;  // the logic sleeps until then
    int64_t quantumEnd = 0; // a logic that paints boxes gives the turn back from then on
    bool aligning = true;   // the clock has not yet aligned to the start of a second
    long boxes = 0;         // cell boxes painted since the start
    long holdAtBox = 0;     // the logic stands still after painting this box; 0: never
    long busyTurns = 0;     // turns the logic gave back while painting, not sleeping
    bool finished = false;
    int64_t finishedAt = 0;
    int exitStatus = 0;
};

// Starts SDL, opens the session on the host's services and starts the logic's thread, which
// aligns the clock and then runs `logic` when it first gets the turn. False with the reason in
// `why` when SDL or the session cannot start.
bool startHost(LockstepHost& host, const HostClock& clock,
               const std::function<void(Console&)>& logic, std::string& why);
// Lets the host's time run on by `microseconds`: window turns, and the logic in between.
void advance(LockstepHost& host, int64_t microseconds);
// Lets time run until `holds` holds (looked at after every window turn) or `microseconds` have
// passed; whether it held.
bool advanceUntil(LockstepHost& host, int64_t microseconds, const std::function<bool()>& holds);
// Lets time run until the window has taken an event pass (where pushed events are handled).
void takeEventPass(LockstepHost& host);
// The picture as the window shows it now: a refresh pass first, with the logic standing.
SurfacePicture currentPicture(LockstepHost& host);
// Ends the run: a logic still running is stopped as by closing the window. False when the
// logic did not end within 10 s of the host's time (the host is then left as it is).
bool finishHost(std::unique_ptr<LockstepHost>& host);
