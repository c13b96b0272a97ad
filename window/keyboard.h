// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The keyboard as SDL reports it: key names in the window's own terms, and the held key's
// repeat, which the window does itself.

#include "frontend/key_repeat.h"
#include "frontend/key_translation.h"

#include <SDL.h>

struct Keyboard {
    // The held key that repeats, as the window itself follows presses and releases.
    KeyRepeatTimer repeat;
    SDL_keysym repeatKey{};
};

KeyEvent describeKey(const SDL_keysym& keysym);

// Key repeat is the window's own: the 1.2 layer's repeat goes on for ever after a key whose
// press and release arrive in one event pump (a quick tap of a key without a character).
// Like a PC keyboard, the last key pressed repeats while it is held and the window has the
// focus; keys that act on the window and modifiers do not repeat.
void startRepeat(Keyboard& keyboard, const SDL_keysym& keysym);
void stopRepeat(Keyboard& keyboard, SDLKey released);
void stopRepeat(Keyboard& keyboard);
// How many repeats of `keyboard.repeatKey` fell due since the last call.
int dueRepeats(Keyboard& keyboard);
