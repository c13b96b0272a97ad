// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "session.h"

#include "host.h"

#include <utility>

// Opens the window, alternates its refresh and event passes, and shuts down sound and SDL. The
// first refresh comes before the refresher is attached, and the first turn is a refresh as well.
bool openSession(Session& session, MachineServices services, WindowWait logicWait) {
    Window& window = session.window;
    Console& console = session.console;
    console.services = std::move(services);
    window.logicWait = std::move(logicWait);

    // A window handed over keeps its own owner's title and icon.
    if (!window.video.handed) {
        setWindowIcon();
        SDL_WM_SetCaption("Untitled", "Untitled");
    }
    if (!setVideoMode(window.video, textScreenHeight)) {
        return false;
    }
    // Without this SDL 1.2 leaves keysym.unicode at zero, and describeKey would find no
    // characters.
    SDL_EnableUNICODE(1);
    SDL_EnableKeyRepeat(0, 0); // the window repeats keys itself
    refreshWindow(window);
    window.requests.attachRefresher();
    return true;
}

void takeTurn(Session& session) {
    Window& window = session.window;
    if (session.refreshTurn) {
        refreshWindow(window);
    } else {
        handleWindowEvents(window);
    }
    session.refreshTurn = !session.refreshTurn;
    // Checked after both kinds of pass, so a failure in either closes the window in the same turn.
    if (window.video.failed) {
        closeWindow(window);
    }
}

void closeSession(Session& session) {
    closeAudio(session.window.audio);
    SDL_Quit();
}
