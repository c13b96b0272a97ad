// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The browser front end: one thread. The logic runs as the main routine; each of its sleeps
// suspends it (ASYNCIFY) and hands the thread to the browser, which meanwhile runs the window's
// refresh and event passes in a per-frame callback.

#include "program.h"

#include "browser_page.h"
#include "host.h"
#include "session.h"

#include "frontend/land_code.h"
#include "frontend/screen_text.h"
#include "frontend/system_clock.h"
#include "frontend/yield_pacer.h"

#include "console/numbers.h"
#include "console/pace.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// The pace a page that asks for less motion starts at: a map revealed in about two minutes
// rather than in a blink. The page's buttons still reach full speed.
constexpr int reducedMotionStepsPerSecond = 100;

// The keys of a land being replayed, typed one at a time as the questions wait for them, a
// little apart, so that the answers appear as if typed.
struct Replay {
    std::string keys;
    size_t next = 0;
    double lastTyped = 0;
};
constexpr double replayKeyMilliseconds = 40;

// What the page was last told of the land.
struct LandShown {
    bool seeded = false;
    uint32_t keyCount = 0;
    bool complete = false;
};

// The session and the frames' turns of it. The browser may still run a frame asked for before
// the logic ended (one already due when the request is taken back), so the record is the
// frames' own: the frame that finds the run over frees it, and touches nothing else.
struct Frames {
    Session session;
    long request = 0;
    LandShown land;
    ScreenSpeech speech;
    Replay replay;
    bool over = false;
};

// Tells the page the land's code whenever another key has been read at the questions.
void showLand(LandShown& shown, const LandLog& log) {
    if (shown.complete) {
        return;
    }
    const bool seeded = log.seeded.load(std::memory_order_acquire);
    const uint32_t count = log.keyCount.load(std::memory_order_acquire);
    if (seeded == shown.seeded && count == shown.keyCount) {
        return;
    }
    shown.seeded = seeded;
    shown.keyCount = count;
    const LandSoFar land = landSoFar(log);
    if (land.known) {
        shown.complete = answersIn(land.run.keys) == 5;
        showLandCode(encodeLand(land.run), shown.complete);
    }
}

// The land of the page's #land=CODE, replayed: the clock held at its reading, its keys typed
// at the questions. A code that cannot be read is said on the page, and the visit is plain.
void prepareReplay(Console& console, Replay& replay) {
    const std::string code = pageLandCode();
    if (code.empty()) {
        return;
    }
    const LandDecoding decoded = decodeLand(code);
    if (!decoded.ok) {
        showBadLandCode(decoded.error);
        return;
    }
    holdClock(console, firstMillisecondOfTick(decoded.run.clockTick));
    replay.keys = decoded.run.keys;
    if (replay.keys.empty()) {
        showReplay(true);
        return;
    }
}

// At the number entry's key wait: the replay's next key, once its time has come.
void typeReplayKey(Console& console, Replay& replay) {
    const double now = emscripten_get_now();
    if (replay.next < replay.keys.size() && now - replay.lastTyped >= replayKeyMilliseconds &&
        storeKey(console.keys, {static_cast<uint8_t>(replay.keys[replay.next]), 0})) {
        replay.lastTyped = now;
        if (++replay.next == replay.keys.size()) {
            showReplay(true);
        }
    }
}

// The screen's text for the page's live region. Looked at before the window's turn, so that a
// pause asked for in an earlier frame has taken effect: the logic has since reached its step
// end and waits there.
void tellScreen(Frames& frames) {
    const Console& console = frames.session.console;
    const std::vector<std::string> lines =
        nextSpeech(frames.speech, console.page,
                   {console.numbers.readingNumber, frames.session.window.requests.suspended(),
                    emscripten_get_now()});
    if (lines.empty()) {
        return;
    }
    std::string text;
    for (const std::string& line : lines) {
        text += (text.empty() ? "" : "\n") + line;
    }
    sayOnPage(text);
}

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
    tellScreen(*frames);
    takeTurn(frames->session);
    showLand(frames->land, frames->session.console.land);
    frames->request = emscripten_request_animation_frame(runFrame, frames);
    return EM_FALSE; // each frame asks for the next itself
}

// The logic's sleeps give the browser its turns, which the page ends (browser_page.h): a yield
// as soon as the browser has nothing else to do while the page is shown, on the browser's
// throttled timers while it is hidden. The logic keeps the thread for 10 ms at most, and a
// yield before then returns at once: a turn on every pass would cost most of the logic's speed
// (each one unwinds and rebuilds the logic's stack, and the browser may draw a frame in it),
// and so would reading the clock on every yield (yield_pacer.h).
std::function<void(unsigned)> pageTurnSleep() {
    return [pacer = startYieldPacer(emscripten_get_now())](unsigned milliseconds) mutable {
        if (milliseconds == 0 &&
            (!clockReadingDue(pacer) || !turnDue(pacer, emscripten_get_now()))) {
            return;
        }
        waitForPageTurn(milliseconds);
        turnTaken(pacer, emscripten_get_now());
    };
}

// The browser's services: the operating system's clock, the page's turns for every sleep and
// wait (a replayed land's keys typed at the key waits), the window's Yes/No box and tone; the
// box's words and every accepted answer are told in the page's live region too.
MachineServices browserServices(Frames& frames) {
    Window& window = frames.session.window;
    Console& console = frames.session.console;
    const std::function<void(unsigned)> sleep = pageTurnSleep();
    return MachineServices{
        .tickMilliseconds = systemTickMilliseconds,
        .sleepMilliseconds = sleep,
        .wallClockSeconds = systemWallClockSeconds,
        .localSecondOfDay = [](int64_t second) { return localSecondOfDay(second); },
        .waitForKey =
            [sleep, &console, &frames] {
                sleep(10);
                typeReplayKey(console, frames.replay);
            },
        // The error report's box is the window's, drawn over the screen: its words are told.
        .askYesNo =
            [ask = windowYesNo(window)](const std::string& title, const std::string& text) {
                sayOnPage(title + "\n" + text + "\nY or Enter: Yes. N or Esc: No.");
                return ask(title, text);
            },
        .playTone = windowTone(window, sleep),
        // An accepted answer is told at once: the last one's row is cleared before the next
        // frame.
        .numberAccepted = [&frames] { tellScreen(frames); },
        .cellBoxPainted = {},
    };
}

} // namespace

int runWindowProgram(const std::function<void(Console&)>& logic) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
        return reportStartFailure(windowStartFailure(SDL_GetError()));
    }
    auto frames = std::make_unique<Frames>();
    Session& session = frames->session;
    WindowWait logicWait = [sleep = pageTurnSleep()] { sleep(10); };
    if (!openSession(session, browserServices(*frames), std::move(logicWait))) {
        const int status = reportStartFailure(windowStartFailure(SDL_GetError()));
        closeSession(session);
        return status;
    }

    Console& console = session.console;
    ControlRequests& requests = session.window.requests;
    if (pagePrefersReducedMotion()) {
        for (size_t step = 0;
             step < paceSteps.size() && paceStepsPerSecond(requests) != reducedMotionStepsPerSecond;
             ++step) {
            slowPace(requests);
        }
        showPagePace(paceText(paceStepsPerSecond(requests)) + " (reduced motion)");
    }
    frames->request = emscripten_request_animation_frame(runFrame, frames.get());
    showPagePalette(console.page.shared.palette);
    prepareReplay(console, frames->replay);
    // A stop while the clock aligns takes effect at the logic's first step end. A replay's
    // clock stands at its code's reading.
    if (!console.numbers.clockHeld) {
        alignClock(console);
    }
    const int status = console.answers.runLogic([&] { logic(console); });
    closeSession(session);
    showProgramEnded();
    // The frame asked for last frees the record (a hidden page runs it when shown again).
    frames->over = true;
    static_cast<void>(frames.release());
    return status;
}
