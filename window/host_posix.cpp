// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop: Linux and other Unix systems, with the real SDL 1.2 or its compatibility layer.

#include "host.h"

#include "built_icon.h"
#include "video.h"

#include <cstddef>
#include <cstdio>
#include <memory>

namespace {

// The built icon as a surface for SDL_WM_SetIcon; null if SDL cannot make one.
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

} // namespace

VideoMode videoMode(const Video& video, int height) {
    // Full screen is the layer's: it scales the picture itself.
    return {screenWidth, height, SDL_SWSURFACE | (video.fullScreen ? SDL_FULLSCREEN : 0u), {}};
}

void setWindowIcon() {
    const std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> icon(createIconSurface(),
                                                                        SDL_FreeSurface);
    if (icon) {
        SDL_WM_SetIcon(icon.get(), nullptr);
    }
}

void toggleFullScreen(Video& video) {
    if (SDL_WM_ToggleFullScreen(video.screen) != 0) {
        video.fullScreen = !video.fullScreen;
        video.refresh.redrawNeeded = true;
    }
}

int reportStartFailure(const StartFailure& failure) {
    std::fputs(failure.line.c_str(), stderr);
    std::fflush(stderr);
    return failure.status;
}
