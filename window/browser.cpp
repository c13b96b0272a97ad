// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The browser front end: one thread. The logic runs as the main routine; each of its sleeps
// suspends it (ASYNCIFY) and hands the thread to the browser, which meanwhile runs the window's
// refresh and event passes in a per-frame callback.

#include "program.h"

#include "browser_page.h"
#include "host.h"
#include "session.h"

#include "frontend/system_clock.h"

#include "console/numbers.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

// The logic keeps the thread this long at most before the browser gets a turn: a yield
// (a sleep of 0) returns at once until then. A turn on every pass would cost most of the
// logic's speed: each one unwinds and rebuilds the logic's stack, and the browser may draw a
// frame in it.
constexpr double yieldMilliseconds = 10;

struct Frames {
    Session& session;
    long request = 0;
};

// A turn of the window a frame, as the desktop loop takes one a pass.
EM_BOOL runFrame(double, void* data) {
    Frames& frames = *static_cast<Frames*>(data);
    Window& window = frames.session.window;
    // The user may leave full screen with the browser's own keys.
    window.video.fullScreen = pageIsFullScreen();
    takeTurn(frames.session);
    frames.request = emscripten_request_animation_frame(runFrame, &frames);
    return EM_FALSE; // each frame asks for the next itself, so the last one can be taken back
}

// The logic's sleeps give the browser its turns, which the page ends (browser_page.h): a yield
// as soon as the browser has nothing else to do while the page is shown, on the browser's
// throttled timers while it is hidden.
std::function<void(unsigned)> pageTurnSleep() {
    return [lastTurn = emscripten_get_now()](unsigned milliseconds) mutable {
        if (milliseconds == 0 && emscripten_get_now() - lastTurn < yieldMilliseconds) {
            return;
        }
        waitForPageTurn(milliseconds);
        lastTurn = emscripten_get_now();
    };
}

// The browser's services: the operating system's clock, the page's turns for every sleep and
// wait, the window's Yes/No box and tone.
MachineServices browserServices(Window& window) {
    const std::function<void(unsigned)> sleep = pageTurnSleep();
    return MachineServices{
        .tickMilliseconds = systemTickMilliseconds,
        .sleepMilliseconds = sleep,
        .wallClockSeconds = systemWallClockSeconds,
        .localSecondOfDay = [](int64_t second) { return localSecondOfDay(second); },
        .waitForKey = [sleep] { sleep(10); },
        .askYesNo = windowYesNo(window),
        .playTone = windowTone(window, sleep),
        .cellBoxPainted = {},
    };
}

} // namespace

int runWindowProgram(const std::function<void(Console&)>& logic) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        return reportStartFailure(windowStartFailure(SDL_GetError()));
    }
    const auto session = std::make_unique<Session>();
    WindowWait logicWait = [sleep = pageTurnSleep()] { sleep(10); };
    if (!openSession(*session, browserServices(session->window), std::move(logicWait))) {
        const int status = reportStartFailure(windowStartFailure(SDL_GetError()));
        closeSession(*session);
        return status;
    }

    Console& console = session->console;
    Frames frames{*session};
    frames.request = emscripten_request_animation_frame(runFrame, &frames);
    // A stop while the clock aligns takes effect at the logic's first step end.
    alignClock(console);
    const int status = console.answers.runLogic([&] { logic(console); });
    emscripten_cancel_animation_frame(frames.request);
    closeSession(*session);
    showProgramEnded();
    return status;
}
