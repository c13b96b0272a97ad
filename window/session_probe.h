// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The session as a test drives it in one process: SDL on its video driver that draws into
// memory, key presses and the window system's requests arriving as SDL events, and the picture
// read back from the window's surface. What a test needs of SDL is here, so that only window/
// calls it; the program itself never links this.

#include "session.h"

#include <cstdint>
#include <string>
#include <vector>

// Starts SDL on the dummy video driver (no window system) and sound driver. False when SDL
// cannot start; SDL_GetError's reason is then in `why`.
bool startMemoryVideo(std::string& why);

// Presses and releases a key as the window system reports it, with its modifiers pressed first
// and released last. `name` is a character (typed on a US layout: "A" holds Shift) or a key
// name as xdotool has them, with "ctrl+", "alt+" or "shift+" before it: "Return",
// "BackSpace", "Tab", "Escape", "Pause", "Break", "Scroll_Lock", "Num_Lock", "F1".."F12".
// False for a name it does not know, and nothing is sent.
bool pressKey(const std::string& name);
// The window system's close request, as from the window's close button.
void requestWindowClose();
// A click of the left mouse button at a pixel of the surface.
void clickAt(int x, int y);
// The window system's word that the pointer now stands at a pixel of the surface, as when the
// mouse moved or the window moved under it.
void pointerInWindowAt(int x, int y);

// The window's surface as it stands, three bytes a pixel, row by row.
struct SurfacePicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};
SurfacePicture surfacePicture(const Session& session);

// The window's title, as the session gave it to the window system.
std::string windowTitle();
