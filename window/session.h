// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// One run of the window, as every front end drives it: open it, take turns until the logic
// has finished, close it. The desktop loop takes a turn every 16 ms on its own thread; the
// browser takes one a frame while the logic sleeps.

#include "window.h"

#include "console/console.h"

struct Session {
    Console console;
    Window window{console};
    // Refresh and event passes take turns, so the window is refreshed every second turn.
    bool refreshTurn = true;
};

// With SDL started: the "Untitled" window on the empty text screen. The console's services
// become `services`, the front end's whole record, made with the window's Yes/No box and tone
// (windowYesNo, windowTone), whose wait for the window is `logicWait` (request_mailboxes.h).
// False when SDL cannot set the video mode (SDL_GetError says why); close the session then
// all the same.
bool openSession(Session& session, MachineServices services, WindowWait logicWait);
// One pass of the window: a refresh pass or an event pass, each in turn. A video mode that can
// no longer be set closes the window.
void takeTurn(Session& session);
// After the logic has finished, or after a failed open: the sound device and SDL are closed.
void closeSession(Session& session);
