// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The program in its window: the one entry point of every front end.

#include "frontend/picture_shrink.h"
#include "frontend/pointer_rest.h"

#include "console/console.h"

#include <functional>
#include <optional>

// Who gives the window its input.
enum class WindowInput : uint8_t {
    keys,           // a person, whose keys the program takes
    none,           // nobody: a screen saver's daemon keeps the keyboard and the mouse
    endsOnActivity, // a key, a click or a moved mouse closes the window, as a screen saver's
                    // (the mouse as WindowRole::pointerOnScreen tells it)
};

// What a front end other than the plain window changes about it (the screen saver); the
// defaults are the window's own.
struct WindowRole {
    // The picture goes into the system's window that SDL was pointed at (SDL_WINDOWID), of
    // this size: fitted at the largest whole scale, centred on black, or shrunk when smaller.
    std::optional<SurfaceSize> handed;
    bool fullScreen = false; // starts as after Alt+Enter
    bool hideCursor = false;
    WindowInput input = WindowInput::keys;
    bool stopSignalsEndCleanly = false; // a stop signal ends the program with status 0
    // With WindowInput::endsOnActivity: where the system has the pointer on the screen, asked
    // every event pass; a move beyond a jolt from the first place it tells closes the window.
    // Empty, or nothing told, and only a key or a click does.
    std::function<std::optional<ScreenPoint>()> pointerOnScreen;
    // The machine's services made from the desktop's (the screen saver's types its answers at
    // the key polls); empty keeps the desktop's.
    std::function<MachineServices(MachineServices desktop, Console& console)> services;
    // On the window's thread, after the window opened and before the logic starts.
    std::function<void(Console&)> beforeLogic;
    // Asked every event pass: false closes the window (a preview whose owner went away).
    std::function<bool()> stillWanted;
};

// Starts SDL, opens the "Untitled" window showing the empty text screen, aligns the clock,
// runs `logic` and the window until the logic has stopped. Returns the exit status for the
// process: 0 after a close or Ctrl+Break, the logic's own status after an error report
// answered No, and a start failure's status (frontend/start_failure.h) when SDL or the logic's
// thread cannot start.
int runWindowProgram(const std::function<void(Console&)>& logic);
// The desktop's, with what a screen saver changes (the browser has none).
int runWindowProgram(const std::function<void(Console&)>& logic, const WindowRole& role);
