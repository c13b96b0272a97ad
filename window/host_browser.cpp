// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The browser: Emscripten's SDL layer on a page (browser_page.h). The page has no window icon
// and does full screen itself; the layer reports keys in its own terms.

#include "host.h"

#include "browser_page.h"
#include "video.h"

#include "console/pace.h"
#include "frontend/browser_keys.h"

#include <cstdio>

// The scan codes of the table in frontend/browser_keys.cpp are the layer's.
static_assert(scanCodeScrollLock == SDL_SCANCODE_SCROLLLOCK);
static_assert(scanCodePause == SDL_SCANCODE_PAUSE);
static_assert(scanCodeStop == SDL_SCANCODE_STOP && SDLK_BREAK == SDLK_STOP);

VideoMode videoMode(const Video&, int height) {
    return {screenWidth, height, SDL_SWSURFACE, {}}; // full screen is the page's
}

void toggleFullScreen(Video& video) {
    // The layer's switch does nothing in a browser; the page's Fullscreen API does it.
    togglePageFullScreen();
    video.fullScreen = pageIsFullScreen();
}

void setWindowIcon() {} // a page has no window icon

SDL_keysym normalKeysym(const SDL_keysym& reported) {
    const BrowserKey key = normalBrowserKey(reported.sym, reported.unicode);
    SDL_keysym keysym = reported;
    keysym.sym = static_cast<SDLKey>(
        key.scanCode ? SDL_SCANCODE_TO_KEYCODE(static_cast<SDL_Scancode>(key.symbol)) : key.symbol);
    keysym.unicode = key.character;
    return keysym;
}

std::optional<KeyName> systemKeyName(SDLKey) {
    return std::nullopt; // the layer gives Super the values of Meta, and has no world keys
}

void savePicture(Window&) {
    savePagePicture(); // the page's own Save picture
}

void showPace(int stepsPerSecond) {
    showPagePace(paceText(stepsPerSecond));
}

int reportStartFailure(const StartFailure& failure) {
    // As on the desktop on the standard error stream (the browser's console), and on the page.
    std::fputs(failure.line.c_str(), stderr);
    showStartFailure(failure.reason.c_str());
    return failure.status;
}
