// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's and Windows' SDL 1.2: its key symbols.

#include "host.h"

SDL_keysym normalKeysym(const SDL_keysym& reported) {
    return reported;
}

std::optional<KeyName> systemKeyName(SDLKey sym) {
    if (sym == SDLK_LSUPER || sym == SDLK_RSUPER) {
        return KeyName::modifier;
    }
    if (sym >= SDLK_WORLD_0 && sym <= SDLK_WORLD_95) {
        return KeyName::printable;
    }
    return std::nullopt;
}

void showPace(int) {} // the window has no place for it
