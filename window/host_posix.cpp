// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop: Linux and other Unix systems, with the real SDL 1.2 or its compatibility layer.

#include "host.h"

#include "video.h"

#include <cstdio>

void toggleFullScreen(Video& video) {
    if (SDL_WM_ToggleFullScreen(video.screen) != 0) {
        video.fullScreen = !video.fullScreen;
        video.refresh.redrawNeeded = true;
    }
}

void reportStartFailure(const char* format, const char* reason) {
    std::fprintf(stderr, format, reason);
    std::fflush(stderr);
}
