// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What differs between the systems the window runs on: the desktop (Linux and other Unix
// systems), Windows and the browser. One implementation per system, chosen by CMake:
// host_posix.cpp, host_windows.cpp and host_browser.cpp, with host_native.cpp for what the
// desktop's and Windows' SDL 1.2 share and host_window_box.cpp for the Yes/No channel of the
// desktop and the browser. No other file of the window tests for a system; what the SDL-free
// support needs is in frontend/operating_system.h.

#include "frontend/key_translation.h"
#include "frontend/page_conversion.h"
#include "frontend/start_failure.h"

#include <SDL.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

struct Video;
struct Window;

// --- The video mode and full screen.

// What SDL_SetVideoMode is asked for, to show a page of `height` rows as the window stands,
// and where the page then lies on the surface.
struct VideoMode {
    int width;
    int height;
    Uint32 flags;
    PictureFit fit;
};
VideoMode videoMode(const Video& video, int height);
// Into full screen, or back to the window.
void toggleFullScreen(Video& video);

// --- The window icon: given to the window before its first video mode, as it must be on the
// desktop; the built icon there, the program's icon resource on Windows, none on a page.
void setWindowIcon();

// --- Keys.

// The key as the desktop's SDL 1.2 reports it.
SDL_keysym normalKeysym(const SDL_keysym& reported);
// Names of key symbols that only this system's SDL has, beyond the shared table.
std::optional<KeyName> systemKeyName(SDLKey sym);

// --- The error report's Yes/No question and the window's requests around it.

// What the system's Yes/No channel keeps beside the window (on Windows, the system's own box).
struct HostChannel;
struct HostChannelDeleter {
    void operator()(HostChannel* channel) const;
};
using HostChannelPointer = std::unique_ptr<HostChannel, HostChannelDeleter>;
HostChannelPointer openHostChannel();

// The console's Yes/No question through the system's channel: the window's own box, or the
// system's where the system expects that.
std::function<bool(const std::string& title, const std::string& text)> windowYesNo(Window& window);
// In the window's event pass: what the channel asked of the window since the last pass.
void serveHostRequests(Window& window);
// After a close: lets a logic waiting in the channel go on, as if answered Yes.
void releaseHostChannel(Window& window);

// --- The machine's pace, after a key changed it (0 steps a second: full speed): shown where
// the system has a place for it, the page beside its buttons. A window has none: its title
// stays "Untitled".
void showPace(int stepsPerSecond);

// --- Ctrl+F10: the page as it stands, saved as a picture named by its land code. The desktop
// writes climate-map-CODE.png into the pictures folder and prints its path on standard output
// (a failure is said on standard error); the page offers it as a download. Only while the
// page may be read (refreshMayRun).
void savePicture(Window& window);

// --- A start that failed: its line on standard error, and wherever else the system shows it.
// Returns the status the process ends with.
int reportStartFailure(const StartFailure& failure);
