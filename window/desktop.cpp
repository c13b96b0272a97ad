// The desktop front end: the window loop on the process's main thread, the only thread that
// calls SDL, and the logic on a thread of its own.

#include "program.h"

#include "host.h"
#include "session.h"

#include "frontend/operating_system.h"
#include "frontend/system_platform.h"

#include "console/numbers.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

// The loop sleeps this long a pass and alternates refresh and event passes, so the window is
// refreshed about every 32 ms.
constexpr Uint32 passMilliseconds = 16;
constexpr int startFailureStatus = 100;
constexpr int threadFailureStatus = 1;

// Closing the window while the clock aligns ends the start at once.
struct StartAbandoned {};

// Aligns the clock as numbers.cpp does, with the window's turns taken while it polls, so that
// the window stays responsive for the up to one second it may take.
bool alignClockWithWindow(Session& session) {
    Platform& platform = session.console.platform;
    const std::function<void(unsigned)> sleep = platform.sleepMilliseconds;
    Uint32 lastPass = SDL_GetTicks();
    platform.sleepMilliseconds = [&](unsigned milliseconds) {
        const Uint32 now = SDL_GetTicks();
        if (now - lastPass >= passMilliseconds) {
            lastPass = now;
            takeTurn(session);
            if (session.window.closed) {
                throw StartAbandoned{};
            }
        }
        sleep(milliseconds);
    };
    bool aligned = true;
    try {
        alignClock(session.console);
    } catch (const StartAbandoned&) {
        aligned = false;
    }
    platform.sleepMilliseconds = sleep;
    return aligned;
}

struct LogicStart {
    Console* console;
    const std::function<void(Console&)>* logic;
};

int runLogicThread(void* data) {
    const LogicStart& start = *static_cast<LogicStart*>(data);
    // stopProgram unwinds to here; the thread ends by returning.
    return runLogic(start.console->control, [&] { (*start.logic)(*start.console); });
}

void runWindowLoop(Session& session) {
    Window& window = session.window;
    const ControlFlags& control = session.console.control;
    while (!logicFinished(control) && !window.closed) {
        takeTurn(session);
        if (!window.closed) {
            SDL_Delay(passMilliseconds);
        }
    }
    // After a close the logic stops at its next step end or key poll; wait for it closely.
    while (!logicFinished(control)) {
        releaseWaitingLogic(window);
        SDL_Delay(1);
    }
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
    const char* requested = std::getenv("SDL_VIDEODRIVER");
    return requested == nullptr || strcasecmp(requested, driver) != 0;
}

void reportStartFailure(const char* format) {
    ::reportStartFailure(format, SDL_GetError());
}

} // namespace

int runWindowProgram(const std::function<void(Console&)>& logic) {
    openMissingStandardStreams();
    chooseRendering();
    if (!initVideo()) {
        reportStartFailure("Unable to init SDL: %s\n");
        return startFailureStatus;
    }
    if (showsNoWindow()) {
        reportStartFailure("Unable to init SDL: %s\n", "no display to show the window on");
        SDL_Quit();
        return startFailureStatus;
    }
    const auto session = std::make_unique<Session>();
    if (!openSession(*session, systemPlatform(), {})) {
        reportStartFailure("Unable to init SDL: %s\n");
        closeSession(*session);
        return startFailureStatus;
    }
    if (!alignClockWithWindow(*session)) {
        const bool failed = session->window.video.failed;
        closeSession(*session);
        return failed ? startFailureStatus : 0;
    }

    Console& console = session->console;
    LogicStart start{&console, &logic};
    SDL_Thread* thread = SDL_CreateThread(runLogicThread, &start);
    if (thread == nullptr) {
        reportStartFailure("Unable to create thread: %s\n");
        closeSession(*session);
        return threadFailureStatus;
    }
    runWindowLoop(*session);
    SDL_WaitThread(thread, nullptr);
    const int status =
        session->window.video.failed ? startFailureStatus : logicExitStatus(console.control);
    closeSession(*session);
    return status;
}
