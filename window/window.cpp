// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "window.h"

#include "frontend/key_decision.h"
#include "frontend/key_dispatch.h"

#include <cmath>
#include <variant>

namespace {

// One handler for each of the effects; the guide is for compilers without aggregate deduction.
template <typename... Handlers> struct Overloaded : Handlers... { using Handlers::operator()...; };
template <typename... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

void answerBox(Window& window, bool yes) {
    if (!window.box) {
        return;
    }
    window.box.reset();
    window.video.refresh.redrawNeeded = true;
    if (yes && window.video.fullScreen) {
        toggleFullScreen(window.video);
    }
    answerQuestion(window.yesNo, yes);
}

void carryOut(Window& window, WindowKey key) {
    switch (key) {
    case WindowKey::stop:
        closeWindow(window);
        break;
    case WindowKey::toggleFullScreen:
        toggleFullScreen(window.video);
        break;
    case WindowKey::savePicture:
        window.pictureWanted = true;
        break;
    case WindowKey::answerYes:
        answerBox(window, true);
        break;
    case WindowKey::answerNo:
        answerBox(window, false);
        break;
    }
}

// Asks once what the press does, and has it done by whoever it is for.
void handleKey(Window& window, const SDL_keysym& keysym) {
    const KeyEffect effect =
        decideKey(describeKey(keysym), window.box.has_value(), window.requests.suspended());
    std::visit(Overloaded{
                   [](NoKeyEffect) {},
                   [&](const ProgramKey& key) {
                       giveToProgram(window.requests, window.console.keys, key);
                   },
                   [&](WindowKey key) { carryOut(window, key); },
                   [&](PaceKey key) { showPace(changePace(window.requests, key)); },
               },
               effect);
}

// A screen saver ends on a press, a click or a mouse moved further than a jolt of the desk.
// The mouse is watched on the screen, once an event pass: SDL tells its place in the window,
// which changes as the saver's own window moves and grows under it.
void noteActivity(Window& window, const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) {
        closeWindow(window);
    }
}

void watchPointer(Window& window) {
    if (!window.pointerOnScreen || window.closed) {
        return;
    }
    if (const std::optional<ScreenPoint> at = window.pointerOnScreen();
        at && pointerMovedOff(window.pointerRest, *at)) {
        closeWindow(window);
    }
}

void serveRequests(Window& window) {
    serveHostRequests(window);
    if (!window.box) {
        if (const std::optional<YesNoQuestion> question = takeQuestion(window.yesNo)) {
            window.box = layoutErrorBox(question->title, question->text, window.video.shownHeight);
            window.video.refresh.redrawNeeded = true;
        }
    }
    serveToneRequests(window.audio);
}

} // namespace

std::function<void(double hertz, double seconds)> windowTone(Window& window,
                                                             std::function<void(unsigned)> sleep) {
    return [&window, sleep = std::move(sleep)](double hertz, double seconds) {
        requestTone(window.audio.requests, hertz, seconds, window.logicWait);
        sleep(static_cast<unsigned>(std::lround(seconds * 1000.0))); // the tone plays meanwhile
    };
}

void refreshWindow(Window& window) {
    refreshVideo(window.video, window.requests, window.console.page,
                 window.box ? &*window.box : nullptr);
}

void handleWindowEvents(Window& window) {
    // True: the logic cannot replace the page before this window's next look.
    const bool pageReadable = window.requests.refreshMayRun();
    serveRequests(window);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (window.input != WindowInput::keys) {
            const bool activity = event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                                  event.type == SDL_MOUSEMOTION;
            if (activity && window.input == WindowInput::endsOnActivity) {
                noteActivity(window, event);
            }
            if (activity || event.type == SDL_KEYUP || event.type == SDL_MOUSEBUTTONUP) {
                continue; // nobody's keys reach the program
            }
        }
        switch (event.type) {
        case SDL_QUIT:
            closeWindow(window);
            break;
        case SDL_KEYDOWN:
            handleKey(window, event.key.keysym);
            startRepeat(window.keyboard, event.key.keysym);
            break;
        case SDL_KEYUP:
            stopRepeat(window.keyboard, event.key.keysym.sym);
            break;
        case SDL_ACTIVEEVENT:
            if ((event.active.state & SDL_APPINPUTFOCUS) != 0 && event.active.gain == 0) {
                stopRepeat(window.keyboard);
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (window.box && event.button.button == SDL_BUTTON_LEFT) {
                const BoxAnswer answer = answerAtPixel(*window.box, event.button.x, event.button.y);
                if (answer != BoxAnswer::none) {
                    answerBox(window, answer == BoxAnswer::yes);
                }
            }
            break;
        case SDL_VIDEOEXPOSE:
            window.video.flipNeeded = true;
            break;
        default:
            break;
        }
    }
    if (window.input == WindowInput::endsOnActivity) {
        watchPointer(window);
    }
    for (int due = dueRepeats(window.keyboard); due > 0; --due) {
        handleKey(window, window.keyboard.repeatKey);
    }
    if (window.pictureWanted && pageReadable) {
        window.pictureWanted = false;
        savePicture(window);
    }
}

void closeWindow(Window& window) {
    if (window.closed) {
        return;
    }
    window.closed = true;
    window.requests.requestStop();
    // An open error box continues into the stop, which comes at the logic's next step end.
    releaseWaitingLogic(window);
}

void releaseWaitingLogic(Window& window) {
    if (window.box) {
        window.box.reset();
        window.video.refresh.redrawNeeded = true;
    }
    answerQuestion(window.yesNo, true);
    releaseHostChannel(window);
    confirmToneStarted(window.audio.requests);
}
