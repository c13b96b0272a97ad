// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A window of the system's that the screen saver is handed to draw into: the daemon's window
// or the root window on the desktop, the settings' preview on Windows. SDL is pointed at it
// (SDL_WINDOWID) before it starts, and draws into it instead of opening a window of its own.
// One implementation per system: handed_window_posix.cpp (X11) and handed_window_windows.cpp.

#include "frontend/picture_shrink.h"

#include <optional>
#include <string>

struct HandedWindow {
    std::optional<SurfaceSize> size; // empty when there is no such window
    std::string problem;             // then why
};

// Points SDL at the window `id` and gives its size.
HandedWindow handWindowToSdl(unsigned long id);
// The root window of the display, handed to SDL as the window to draw into.
HandedWindow handRootWindowToSdl();
// Whether the window `id` is still there (its owner closes a preview by destroying it).
bool handedWindowOpen(unsigned long id);
