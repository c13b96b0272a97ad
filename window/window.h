// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window as every front end drives it: one record for its parts, a refresh pass and an
// event pass. Everything here runs on the one thread that calls SDL; the logic reaches the
// window only through the page, the key queue, the requests (control.h) and the two mailboxes.

#include "audio.h"
#include "frontend/error_box.h"
#include "frontend/pointer_rest.h"
#include "frontend/request_mailboxes.h"
#include "host.h"
#include "keyboard.h"
#include "program.h"
#include "video.h"

#include "console/console.h"

#include <functional>
#include <optional>

struct Window {
    explicit Window(Console& console) : console(console), requests(console.flags) {}

    Console& console;
    // The window's half of the contract with the logic: it only asks.
    ControlRequests requests;
    Video video;
    Keyboard keyboard;
    Audio audio;
    // The error report's question, and the box that asks it while it waits.
    YesNoMailbox yesNo;
    std::optional<ErrorBoxLayout> box;
    // Where the system asks the question instead (Windows: its own box, on the logic's thread).
    HostChannelPointer host = openHostChannel();
    bool closed = false;
    // Ctrl+F10 was pressed: the picture is saved once the page may be read.
    bool pictureWanted = false;
    WindowInput input = WindowInput::keys;
    // For a screen saver that a moved mouse ends: where the system has the pointer on the
    // screen (WindowRole::pointerOnScreen), and where it rests.
    std::function<std::optional<ScreenPoint>()> pointerOnScreen;
    PointerRest pointerRest;
    // How the logic waits for this window's answers (request_mailboxes.h); empty where the
    // window has a thread of its own.
    WindowWait logicWait;
};

// The console's tone through this window; the logic waits out a tone with `sleep`, its own.
std::function<void(double hertz, double seconds)> windowTone(Window& window,
                                                             std::function<void(unsigned)> sleep);
// The picture, with the error box over it while one waits.
void refreshWindow(Window& window);
// The logic's requests, then every waiting event, then the held key's repeats.
void handleWindowEvents(Window& window);
// As closing the window: asks the logic to stop and lets a waiting logic go on.
void closeWindow(Window& window);
// Lets a logic that waits for the window go on, as after a close nobody will answer.
void releaseWaitingLogic(Window& window);
