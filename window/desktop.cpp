// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop front end: the window loop on the process's main thread, the only thread that
// calls SDL, and the logic on a thread of its own.

#include "program.h"

#include "host.h"
#include "session.h"

#include "frontend/desktop_watchdog.h"
#include "frontend/operating_system.h"
#include "frontend/system_clock.h"

#include "console/numbers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <strings.h>
#include <utility>

namespace {

// The loop sleeps this long a pass and alternates refresh and event passes, so the window is
// refreshed about every 32 ms.
constexpr Uint32 passMilliseconds = 16;
// SDL waits for the window system to show the window with no time limit of its own; 20 s is
// far beyond the second and a bit that twenty programs starting at once against one window
// manager take.
constexpr int startDeadlineSeconds = 20;

// Closing the window while the clock aligns ends the start at once.
struct StartAbandoned {};

// The window loop's turns. A stop signal that the watchdog has received closes the window
// instead, and the program ends with the signal's status.
struct WindowLoop {
    Session& session;
    const Watchdog& watchdog;
    const WindowRole& role;
    int stopSignal = 0; // the signal that closed the window, 0 if none did
};

void runTurn(WindowLoop& loop) {
    Window& window = loop.session.window;
    if (const int signal = receivedStopSignal(loop.watchdog); signal != 0 && !window.closed) {
        loop.stopSignal = signal;
        closeWindow(window);
        return;
    }
    if (loop.role.stillWanted && !loop.session.refreshTurn && !loop.role.stillWanted()) {
        closeWindow(window);
        return;
    }
    takeTurn(loop.session);
}

int endStatus(const WindowLoop& loop, int status) {
    return loop.stopSignal != 0 ? stopSignalStatus(loop.watchdog.settings, loop.stopSignal)
                                : status;
}

// Aligns the clock as numbers.cpp does, with the window's turns taken while it polls, so that
// the window stays responsive for the up to one second it may take.
bool alignClockWithWindow(WindowLoop& loop) {
    Session& session = loop.session;
    Uint32 lastPass = SDL_GetTicks();
    const auto sleepWithTurns = [&](unsigned milliseconds) {
        const Uint32 now = SDL_GetTicks();
        if (now - lastPass >= passMilliseconds) {
            lastPass = now;
            runTurn(loop);
            if (session.window.closed) {
                throw StartAbandoned{};
            }
        }
        session.console.services.sleepMilliseconds(milliseconds);
    };
    try {
        alignClock(session.console, sleepWithTurns);
    } catch (const StartAbandoned&) {
        return false;
    }
    return true;
}

struct LogicStart {
    Console* console;
    const std::function<void(Console&)>* logic;
};

int runLogicThread(void* data) {
    const LogicStart& start = *static_cast<LogicStart*>(data);
    // stopProgram unwinds to here; the thread ends by returning.
    return start.console->answers.runLogic([&] { (*start.logic)(*start.console); });
}

void runWindowLoop(WindowLoop& loop) {
    Window& window = loop.session.window;
    const ControlRequests& requests = window.requests;
    while (!requests.logicFinished() && !window.closed) {
        runTurn(loop);
        if (!window.closed) {
            SDL_Delay(passMilliseconds);
        }
    }
    // After a close the logic stops at its next step end or key poll; wait for it closely.
    while (!requests.logicFinished()) {
        releaseWaitingLogic(window);
        SDL_Delay(1);
    }
}

// The desktop's services: the operating system's clock and sleeps, the window's Yes/No box
// (Windows: the system's) and tone.
MachineServices desktopServices(Window& window) {
    return MachineServices{
        .tickMilliseconds = systemTickMilliseconds,
        .sleepMilliseconds = systemSleep,
        .wallClockSeconds = systemWallClockSeconds,
        .localSecondOfDay = [](int64_t second) { return localSecondOfDay(second); },
        .waitForKey = systemKeyPoll,
        .askYesNo = windowYesNo(window),
        .playTone = windowTone(window, systemSleep),
        .numberAccepted = {},
        .cellBoxPainted = {},
    };
}

bool initVideo() {
    const QuietStderr quiet;
    return SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
}

// Without a display SDL falls back to drivers that show nothing; a window nobody can see or
// close is no start. Such a driver is used only when asked for by name.
bool showsNoWindow() {
    char driver[32] = {};
    if (SDL_VideoDriverName(driver, sizeof driver) == nullptr) {
        return false;
    }
    if (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0) {
        return false;
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the environment is set only before SDL starts
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    return requested == nullptr || strcasecmp(requested, driver) != 0;
}

WatchdogSettings watchdogSettings(const WindowRole& role) {
    WatchdogSettings settings;
    settings.stopSignalsEndCleanly = role.stopSignalsEndCleanly;
    settings.startDeadline = std::chrono::seconds(startDeadlineSeconds);
    settings.startDeadlinePassed = [] {
        reportStartFailure(windowStartFailure("the window system did not show the window within " +
                                              std::to_string(startDeadlineSeconds) + " s"));
    };
    return settings;
}

} // namespace

int runWindowProgram(const std::function<void(Console&)>& logic) {
    return runWindowProgram(logic, WindowRole{});
}

int runWindowProgram(const std::function<void(Console&)>& logic, const WindowRole& role) {
    openMissingStandardStreams();
    // Before SDL starts its threads: they must leave the stop signals to the watchdog.
    Watchdog watchdog;
    startWatchdog(watchdog, watchdogSettings(role));
    chooseRendering();
    if (!initVideo()) {
        return reportStartFailure(windowStartFailure(SDL_GetError()));
    }
    if (showsNoWindow()) {
        const int status =
            reportStartFailure(windowStartFailure("no display to show the window on"));
        SDL_Quit();
        return status;
    }
    const auto session = std::make_unique<Session>();
    session->window.video.handed = role.handed;
    session->window.input = role.input;
    session->window.pointerOnScreen = role.pointerOnScreen;
    MachineServices services = desktopServices(session->window);
    if (role.services) {
        services = role.services(std::move(services), session->console);
    }
    if (!openSession(*session, std::move(services), {})) {
        const int status = reportStartFailure(windowStartFailure(SDL_GetError()));
        closeSession(*session);
        return status;
    }
    if (!markWindowShown(watchdog)) {
        return startFailureStatus; // too late: the watchdog is ending the start as failed
    }
    if (role.fullScreen) {
        toggleFullScreen(session->window.video);
    }
    if (role.hideCursor) {
        SDL_ShowCursor(SDL_DISABLE);
    }

    WindowLoop loop{*session, watchdog, role};
    if (!alignClockWithWindow(loop)) {
        const bool failed = session->window.video.failed;
        closeSession(*session);
        return endStatus(loop, failed ? startFailureStatus : 0);
    }

    Console& console = session->console;
    if (role.beforeLogic) {
        role.beforeLogic(console);
    }
    LogicStart start{&console, &logic};
    SDL_Thread* thread = SDL_CreateThread(runLogicThread, &start);
    if (thread == nullptr) {
        const int status = reportStartFailure(threadStartFailure(SDL_GetError()));
        closeSession(*session);
        return status;
    }
    runWindowLoop(loop);
    SDL_WaitThread(thread, nullptr);
    const int status =
        endStatus(loop, session->window.video.failed ? startFailureStatus
                                                     : session->window.requests.logicExitStatus());
    closeSession(*session);
    return status;
}
