// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The browser front end: one thread. The logic runs as the main routine; each of its sleeps
// suspends it (ASYNCIFY) and hands the thread to the browser, which meanwhile runs the window's
// refresh and event passes in a per-frame callback.

#include "program.h"

#include "browser_page.h"
#include "host.h"
#include "session.h"

#include "frontend/system_platform.h"

#include "console/numbers.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <utility>

namespace {

constexpr int startFailureStatus = 100;
// The logic keeps the thread this long at most before the browser gets a turn: a yield
// (a sleep of 0) returns at once until then. A turn on every pass would cost most of the
// logic's speed: each one unwinds and rebuilds the logic's stack, and the browser may draw a
// frame in it.
constexpr double yieldMilliseconds = 10;

// The session and the frames' turns of it. The browser may still run a frame asked for before
// the logic ended (one already due when the request is taken back), so the record is the
// frames' own: the frame that finds the run over frees it, and touches nothing else.
struct Frames {
    Session session;
    long request = 0;
    bool over = false;
};

// A turn of the window a frame, as the desktop loop takes one a pass.
EM_BOOL runFrame(double, void* data) {
    auto* frames = static_cast<Frames*>(data);
    if (frames->over) {
        std::unique_ptr<Frames>{frames}.reset();
        return EM_FALSE;
    }
    Window& window = frames->session.window;
    // The user may leave full screen with the browser's own keys.
    window.video.fullScreen = pageIsFullScreen();
    takeTurn(frames->session);
    frames->request = emscripten_request_animation_frame(runFrame, frames);
    return EM_FALSE; // each frame asks for the next itself
}

// The operating system's clock; the sleeps give the browser its turns, which the page ends
// (browser_page.h): a yield as soon as the browser has nothing else to do while the page is
// shown, on the browser's throttled timers while it is hidden.
Platform browserPlatform() {
    Platform platform = systemPlatform();
    platform.sleepMilliseconds = [lastTurn = emscripten_get_now()](unsigned milliseconds) mutable {
        if (milliseconds == 0 && emscripten_get_now() - lastTurn < yieldMilliseconds) {
            return;
        }
        waitForPageTurn(milliseconds);
        lastTurn = emscripten_get_now();
    };
    platform.waitForKey = [sleep = platform.sleepMilliseconds] { sleep(10); };
    return platform;
}

int reportStartFailure() {
    ::reportStartFailure("Unable to init SDL: %s\n", SDL_GetError());
    return startFailureStatus;
}

} // namespace

int runWindowProgram(const std::function<void(Console&)>& logic) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        return reportStartFailure();
    }
    auto frames = std::make_unique<Frames>();
    Session& session = frames->session;
    Platform platform = browserPlatform();
    WindowWait logicWait = [sleep = platform.sleepMilliseconds] { sleep(10); };
    if (!openSession(session, std::move(platform), std::move(logicWait))) {
        const int status = reportStartFailure();
        closeSession(session);
        return status;
    }

    Console& console = session.console;
    frames->request = emscripten_request_animation_frame(runFrame, frames.get());
    // A stop while the clock aligns takes effect at the logic's first step end.
    alignClock(console);
    const int status = runLogic(console.control, [&] { logic(console); });
    closeSession(session);
    showProgramEnded();
    // The frame asked for last frees the record (a hidden page runs it when shown again).
    frames->over = true;
    static_cast<void>(frames.release());
    return status;
}
