// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Windows' handed window: the preview in the screen saver settings, whose handle comes with /p.
// The classic SDL 1.2 draws into the window that SDL_WINDOWID names.

#include "handed_window.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <string>

HandedWindow handWindowToSdl(unsigned long id) {
    const auto window = reinterpret_cast<HWND>(static_cast<uintptr_t>(id));
    RECT client{};
    if (!IsWindow(window) || !GetClientRect(window, &client)) {
        return {std::nullopt, "no window with the id " + std::to_string(id)};
    }
    // Both the system's environment and the C runtime's, whichever SDL.dll reads.
    const std::string value = std::to_string(id);
    SetEnvironmentVariableA("SDL_WINDOWID", value.c_str());
    _putenv_s("SDL_WINDOWID", value.c_str());
    return {SurfaceSize{client.right - client.left, client.bottom - client.top}, {}};
}

HandedWindow handRootWindowToSdl() {
    return {std::nullopt, "Windows has no root window to draw on; /s shows the saver full screen"};
}

bool handedWindowOpen(unsigned long id) {
    return IsWindow(reinterpret_cast<HWND>(static_cast<uintptr_t>(id))) != 0;
}
