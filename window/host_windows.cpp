// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Windows, with the classic SDL 1.2: the error report asks in the system's own box, full screen
// sets the video mode again, and a start from the desktop has no standard error to report on.

#include "host.h"

#include "video.h"
#include "window.h"
#include "windows_box.h"

#include <SDL_syswm.h>

#include <atomic>
#include <cstdio>

struct HostChannel {
    SystemBox systemBox;
    // A Yes in the system's box asks the window to leave full screen, as a Yes in the
    // window's own box does.
    std::atomic<bool> leaveFullScreen{false};
};

void HostChannelDeleter::operator()(HostChannel* channel) const {
    delete channel;
}

HostChannelPointer openHostChannel() {
    return HostChannelPointer(new HostChannel);
}

void connectYesNo(Window& window) {
    HostChannel& channel = *window.host;
    window.console.platform.askYesNo = [&channel](const std::string& title,
                                                  const std::string& text) {
        const bool yes = askSystemBox(channel.systemBox, title, text);
        if (yes) {
            channel.leaveFullScreen.store(true);
        }
        return yes;
    };
}

void serveHostRequests(Window& window) {
    if (window.host->leaveFullScreen.exchange(false) && window.video.fullScreen) {
        toggleFullScreen(window.video);
    }
}

void releaseHostChannel(Window& window) {
    answerSystemBoxYes(window.host->systemBox);
}

void toggleFullScreen(Video& video) {
    // A full screen that lost the focus (to the error report's box, say) was minimised by
    // SDL: leaving it brings the window back first, then gives it its size.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (video.fullScreen && SDL_GetWMInfo(&info) > 0 && IsIconic(info.window)) {
        ShowWindow(info.window, SW_RESTORE);
    }
    // Classic SDL 1.2 on Windows cannot switch a surface that is shown: the mode is set again,
    // and it says whether the display took the full-screen mode.
    const bool wanted = !video.fullScreen;
    video.fullScreen = wanted;
    if (!setVideoMode(video, video.shownHeight)) {
        video.fullScreen = !wanted;
        video.failed = !setVideoMode(video, video.shownHeight);
        return;
    }
    video.fullScreen = (video.screen->flags & SDL_FULLSCREEN) != 0;
}

void reportStartFailure(const char* format, const char* reason) {
    std::fprintf(stderr, format, reason);
    std::fflush(stderr);
    // Started from the desktop, the program has no standard error: the line shows in a box.
    if (!standardErrorAttached()) {
        char line[512];
        std::snprintf(line, sizeof line, format, reason);
        showStartFailureBox(line);
    }
}
