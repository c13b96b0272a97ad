// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "window.h"

#include "frontend/key_dispatch.h"

#include <cmath>
#include <cstdlib>

namespace {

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

// Carries out what dispatchKey left to the window.
void handleKey(Window& window, const SDL_keysym& keysym) {
    const KeyDecision decision =
        dispatchKey(window.console, describeKey(keysym), window.box.has_value());
    switch (decision.effect) {
    case KeyEffect::stop:
        closeWindow(window);
        break;
    case KeyEffect::toggleFullScreen:
        toggleFullScreen(window.video);
        break;
    case KeyEffect::slowPace:
    case KeyEffect::quickenPace:
        showPace(paceStepsPerSecond(window.console.pace));
        break;
    case KeyEffect::answerYes:
        answerBox(window, true);
        break;
    case KeyEffect::answerNo:
        answerBox(window, false);
        break;
    default:
        break; // the console's, done
    }
}

// A screen saver ends on a press, a click or a mouse moved further than a jolt of the desk; the
// first position seen is where the mouse rests.
constexpr int mouseJoltPixels = 4;

void noteActivity(Window& window, const SDL_Event& event) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) {
        closeWindow(window);
        return;
    }
    const std::pair<int, int> at{event.motion.x, event.motion.y};
    if (!window.mouseAt || static_cast<Sint32>(SDL_GetTicks() - window.mouseSettles) < 0) {
        window.mouseAt = at;
    } else if (std::abs(at.first - window.mouseAt->first) > mouseJoltPixels ||
               std::abs(at.second - window.mouseAt->second) > mouseJoltPixels) {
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

void connectPlatform(Window& window, std::function<void(unsigned)> sleep) {
    connectYesNo(window);
    window.console.platform.playTone = [&window, sleep = std::move(sleep)](double hertz,
                                                                           double seconds) {
        requestTone(window.audio.requests, hertz, seconds, window.logicWait);
        sleep(static_cast<unsigned>(std::lround(seconds * 1000.0))); // the tone plays meanwhile
    };
}

void refreshWindow(Window& window) {
    refreshVideo(window.video, window.console, window.box ? &*window.box : nullptr);
}

void handleWindowEvents(Window& window) {
    refreshMayRun(window.console.control);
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
    for (int due = dueRepeats(window.keyboard); due > 0; --due) {
        handleKey(window, window.keyboard.repeatKey);
    }
}

void closeWindow(Window& window) {
    if (window.closed) {
        return;
    }
    window.closed = true;
    requestStop(window.console.control);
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
