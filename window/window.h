#pragma once
// The window as every front end drives it: one record for its parts, a refresh pass and an
// event pass. Everything here runs on the one thread that calls SDL; the logic reaches the
// window only through the page, the key queue, the control flags and the two mailboxes.

#include "audio.h"
#include "error_box.h"
#include "keyboard.h"
#include "request_mailboxes.h"
#include "video.h"
#ifdef _WIN32
#include "system_box.h"
#endif

#include "console/console.h"

#include <atomic>
#include <functional>
#include <optional>

struct Window {
    explicit Window(Console& console) : console(console) {}

    Console& console;
    Video video;
    Keyboard keyboard;
    Audio audio;
    // The error report's question, and the box that asks it while it waits.
    YesNoMailbox yesNo;
    std::optional<ErrorBoxLayout> box;
#ifdef _WIN32
    // On Windows the system's box asks instead, on the logic's thread; a Yes there asks the
    // window to leave full screen as a Yes in the window's own box does.
    SystemBox systemBox;
    std::atomic<bool> leaveFullScreen{false};
#endif
    // Told the pace's steps a second (0: full speed) whenever a key changes it, where the
    // front end shows the pace (the page); empty elsewhere.
    std::function<void(int)> paceChanged;
    bool closed = false;
    // How the logic waits for this window's answers (request_mailboxes.h); empty where the
    // window has a thread of its own.
    WindowWait logicWait;
};

// Points the console's Yes/No box and tone at this window; the logic waits out a tone with
// the platform's own sleep.
void connectPlatform(Window& window);
// The picture, with the error box over it while one waits.
void refreshWindow(Window& window);
// The logic's requests, then every waiting event, then the held key's repeats.
void handleWindowEvents(Window& window);
// As closing the window: asks the logic to stop and lets a waiting logic go on.
void closeWindow(Window& window);
// Lets a logic that waits for the window go on, as after a close nobody will answer.
void releaseWaitingLogic(Window& window);
