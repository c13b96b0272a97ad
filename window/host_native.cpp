// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's and Windows' SDL 1.2: the icon, the full-screen flag and its key symbols.

#include "host.h"

#include "built_icon.h"
#include "video.h"

#include <cstddef>

Uint32 videoModeFlags(const Video& video) {
    return SDL_SWSURFACE | (video.fullScreen ? SDL_FULLSCREEN : 0);
}

SDL_Surface* createIconSurface() {
    const BuiltIcon icon = builtIcon();
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, icon.width, icon.height, 32,
                                                0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (surface == nullptr) {
        return nullptr;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    for (int y = 0; y < icon.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < icon.width; ++x) {
            const unsigned char* rgb = icon.rgb + (static_cast<size_t>(y) * icon.width + x) * 3;
            row[x] = SDL_MapRGB(surface->format, rgb[0], rgb[1], rgb[2]);
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return surface;
}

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
