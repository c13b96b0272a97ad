// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "lockstep_host.h"

#include "console/numbers.h"

#include <algorithm>
#include <utility>

namespace {

// As the desktop loop: a turn, then 16 ms of sleep.
constexpr int64_t passMicroseconds = 16000;
// After a close the desktop looks for the logic's end every millisecond.
constexpr int64_t closedPassMicroseconds = 1000;
// What a painted box costs the logic, and a yield (a sleep of 0, which the display loop makes
// every pass): a full reveal of 10,000 boxes takes 0.6 s.
constexpr int64_t boxMicroseconds = 50;
constexpr int64_t yieldMicroseconds = 10;
// A map's logic gives the turn back only right after a box, where climate-snapshot's run can
// stop too (a pass paints at least one box and yields once); a yield gives it back only when
// no box has come for this long past the window's turn (a logic that waits for the window).
constexpr int64_t yieldGraceMicroseconds = 1000;

// Closing the window while the clock aligns ends the start, as on the desktop.
struct StartAbandoned {};

// The logic's side of the turn: hands it to the host and waits to get it back.
void giveTurnBack(LockstepHost& host) {
    std::unique_lock lock(host.mutex);
    host.logicTurn = false;
    host.turnChanged.notify_all();
    host.turnChanged.wait(lock, [&] { return host.logicTurn; });
}

// The host's side: hands the turn to the logic and waits until it gives it back or ends.
void runLogicTurn(LockstepHost& host) {
    std::unique_lock lock(host.mutex);
    host.logicTurn = true;
    host.turnChanged.notify_all();
    host.turnChanged.wait(lock, [&] { return !host.logicTurn; });
}

void endLogic(LockstepHost& host, int status) {
    std::unique_lock lock(host.mutex);
    host.finished = true;
    host.finishedAt = host.now;
    host.exitStatus = status;
    host.logicTurn = false;
    host.turnChanged.notify_all();
}

// The logic's turn ends with its quantum: the window's turn is due.
void endQuantum(LockstepHost& host) {
    host.logicWake = host.now;
    ++host.busyTurns;
    giveTurnBack(host);
}

void sleepLogic(LockstepHost& host, unsigned milliseconds) {
    if (milliseconds == 0) {
        // A yield returns at once while the window has no turn due, as on an idle machine.
        host.now += yieldMicroseconds;
        if (host.now >= host.quantumEnd + yieldGraceMicroseconds) {
            endQuantum(host);
        }
        return;
    }
    host.logicWake = host.now + milliseconds * int64_t{1000};
    giveTurnBack(host);
    if (host.aligning && host.session->window.closed) {
        throw StartAbandoned{};
    }
}

void boxPainted(LockstepHost& host) {
    ++host.boxes;
    host.now += boxMicroseconds;
    if (host.boxes == host.holdAtBox || host.now >= host.quantumEnd) {
        endQuantum(host);
    }
}

// The host's clock and sleeps, with the window's Yes/No box and tone as on the desktop.
MachineServices hostServices(LockstepHost& host) {
    const auto sleep = [&host](unsigned milliseconds) { sleepLogic(host, milliseconds); };
    Window& window = host.session->window;
    return MachineServices{
        .tickMilliseconds = [&host] { return static_cast<uint32_t>(host.now / 1000); },
        .sleepMilliseconds = sleep,
        .wallClockSeconds =
            [&host] {
                return host.clock.startSecond + (host.clock.still ? 0 : host.now / 1000000);
            },
        .localSecondOfDay =
            [](int64_t second) { return std::optional<int>(static_cast<int>(second % 86400)); },
        // As the system's: a key poll sleeps 10 ms.
        .waitForKey = [&host] { sleepLogic(host, 10); },
        .askYesNo = windowYesNo(window),
        .playTone = windowTone(window, sleep),
        .numberAccepted = {},
        .cellBoxPainted = [&host] { boxPainted(host); },
    };
}

void runLogicThread(LockstepHost& host, const std::function<void(Console&)>& logic) {
    {
        std::unique_lock lock(host.mutex);
        host.turnChanged.wait(lock, [&] { return host.logicTurn; });
    }
    Console& console = host.session->console;
    try {
        alignClock(console);
    } catch (const StartAbandoned&) {
        endLogic(host, 0);
        return;
    }
    host.aligning = false;
    endLogic(host, console.answers.runLogic([&] { logic(console); }));
}

bool held(const LockstepHost& host) {
    return host.holdAtBox != 0 && host.boxes >= host.holdAtBox;
}

enum class Pass { logic, refresh, events, closed };

// One thing happens: the logic's turn, or the window's.
Pass step(LockstepHost& host) {
    Window& window = host.session->window;
    if (!host.finished && !held(host) && host.logicWake < host.nextWindowTurn) {
        host.now = std::max(host.now, host.logicWake);
        host.quantumEnd = host.nextWindowTurn;
        runLogicTurn(host);
        return Pass::logic;
    }
    host.now = std::max(host.now, host.nextWindowTurn);
    if (window.closed) {
        // As the desktop after a close: no more turns, only the waiting logic let go.
        releaseWaitingLogic(window);
        host.nextWindowTurn = host.now + closedPassMicroseconds;
        return Pass::closed;
    }
    const bool events = !host.session->refreshTurn;
    takeTurn(*host.session);
    host.nextWindowTurn = host.now + passMicroseconds;
    return events ? Pass::events : Pass::refresh;
}

} // namespace

bool startHost(LockstepHost& host, const HostClock& clock,
               const std::function<void(Console&)>& logic, std::string& why) {
    host.clock = clock;
    if (!startMemoryVideo(why)) {
        return false;
    }
    // A window wait is a sleep of the logic's: the window takes its turns meanwhile.
    WindowWait logicWait = [&host] { sleepLogic(host, 10); };
    if (!openSession(*host.session, hostServices(host), std::move(logicWait))) {
        why = "the session did not open";
        closeSession(*host.session);
        return false;
    }
    host.logic = std::thread(runLogicThread, std::ref(host), logic);
    return true;
}

void advance(LockstepHost& host, int64_t microseconds) {
    advanceUntil(host, microseconds, [] { return false; });
}

bool advanceUntil(LockstepHost& host, int64_t microseconds, const std::function<bool()>& holds) {
    const int64_t until = host.now + microseconds;
    if (holds()) {
        return true;
    }
    while (host.now < until) {
        if (host.finished && host.session->window.closed) {
            host.now = until;
            break;
        }
        if (step(host) != Pass::logic && holds()) {
            return true;
        }
    }
    return holds();
}

void takeEventPass(LockstepHost& host) {
    while (!host.session->window.closed && step(host) != Pass::events) {
    }
}

SurfacePicture currentPicture(LockstepHost& host) {
    refreshWindow(host.session->window);
    return surfacePicture(*host.session);
}

bool finishHost(std::unique_ptr<LockstepHost>& host) {
    if (!host->logic.joinable()) {
        closeSession(*host->session);
        return true;
    }
    host->holdAtBox = 0;
    if (!host->finished) {
        closeWindow(host->session->window);
        advanceUntil(*host, 10000000, [&] { return host->finished; });
    }
    if (!host->finished) {
        // The logic stands in its wait for a turn that never comes: leave it there.
        host->logic.detach();
        static_cast<void>(host.release());
        return false;
    }
    host->logic.join();
    closeSession(*host->session);
    return true;
}
