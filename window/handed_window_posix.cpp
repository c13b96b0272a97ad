// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's handed window, an X11 window: SDL's 1.2 interface draws into the window that
// SDL_WINDOWID names, its surface mapped to the window pixel for pixel when it is the window's
// size; Xlib tells that size.

#include "handed_window.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace {

// A window that vanished while it was asked about raises an X error; it is answered as none.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

struct DisplayClose {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

HandedWindow hand(Display* display, Window window) {
    const auto previous = XSetErrorHandler(ignoreXError);
    XWindowAttributes attributes{};
    const Status known = XGetWindowAttributes(display, window, &attributes);
    XSync(display, False);
    XSetErrorHandler(previous);
    if (known == 0) {
        return {std::nullopt, "no window with the id " + std::to_string(window)};
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): set before SDL or any thread starts
    setenv("SDL_WINDOWID", std::to_string(window).c_str(), 1);
    return {SurfaceSize{attributes.width, attributes.height}, {}};
}

std::unique_ptr<Display, DisplayClose> openDisplay(HandedWindow& failure) {
    std::unique_ptr<Display, DisplayClose> display(XOpenDisplay(nullptr));
    if (!display) {
        const char* name = std::getenv("DISPLAY"); // NOLINT(concurrency-mt-unsafe): one thread
        failure.problem =
            std::string("cannot open the display ") + (name ? name : "(DISPLAY is unset)");
    }
    return display;
}

} // namespace

HandedWindow handWindowToSdl(unsigned long id) {
    HandedWindow failure;
    const auto display = openDisplay(failure);
    return display ? hand(display.get(), static_cast<Window>(id)) : failure;
}

bool handedWindowOpen(unsigned long) {
    return true; // the daemon ends its hack with SIGTERM instead
}

HandedWindow handRootWindowToSdl() {
    HandedWindow failure;
    const auto display = openDisplay(failure);
    return display ? hand(display.get(), DefaultRootWindow(display.get())) : failure;
}
