// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Windows, with the classic SDL 1.2: the error report asks in the system's own box; full screen
// is a borderless window over the monitor with the picture scaled up, as the display's mode
// stays; the window's icons are the program's icon resource; and a start from the desktop has
// no standard error to report on.

#include "host.h"

#include "video.h"
#include "window.h"
#include "windows_box.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <optional>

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

std::function<bool(const std::string& title, const std::string& text)> windowYesNo(Window& window) {
    HostChannel& channel = *window.host;
    return [&channel](const std::string& title, const std::string& text) {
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

namespace {

HWND sdlWindow() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    return SDL_GetWMInfo(&info) > 0 ? info.window : nullptr;
}

// The monitor the window is on, in its own pixels (the manifest makes the program aware of
// each monitor's DPI, so nothing is scaled behind its back).
std::optional<RECT> windowMonitor(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (window == nullptr ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        return std::nullopt;
    }
    return monitor.rcMonitor;
}

} // namespace

VideoMode videoMode(const Video& video, int height) {
    const std::optional<RECT> monitor =
        video.fullScreen ? windowMonitor(sdlWindow()) : std::nullopt;
    if (!monitor) {
        return {screenWidth, height, SDL_SWSURFACE, {}};
    }
    // Classic SDL's own full screen would switch the display to 640x480, stretched and blurred
    // on a flat panel and the desktop's icons moved. A borderless window the monitor's size
    // keeps the mode; the picture goes on it at the largest whole scale, centred.
    const int width = std::max<int>(monitor->right - monitor->left, screenWidth);
    const int rows = std::max<int>(monitor->bottom - monitor->top, height);
    return {width, rows, SDL_SWSURFACE | SDL_NOFRAME, fitPicture(width, rows, screenWidth, height)};
}

void toggleFullScreen(Video& video) {
    const HWND window = sdlWindow();
    const std::optional<RECT> monitor = windowMonitor(window);
    if (!monitor) {
        return;
    }
    RECT place{};
    if (!video.fullScreen && GetWindowRect(window, &place)) {
        video.windowedLeft = place.left;
        video.windowedTop = place.top;
    }
    const bool wanted = !video.fullScreen;
    video.fullScreen = wanted;
    if (!setVideoMode(video, video.shownHeight)) {
        video.fullScreen = !wanted;
        video.failed = !setVideoMode(video, video.shownHeight);
        return;
    }
    // SDL leaves the window where its client area was; it goes over the monitor, or back to
    // where it stood.
    if (wanted) {
        SetWindowPos(window, HWND_TOP, monitor->left, monitor->top, 0, 0,
                     SWP_NOSIZE | SWP_SHOWWINDOW);
    } else {
        SetWindowPos(window, nullptr, video.windowedLeft, video.windowedTop, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
    }
}

void setWindowIcon() {
    // Both sizes from the program's icon resource (cmake/Windows.cmake): the big one of the
    // taskbar and Alt+Tab, and the title bar's small one, each rendered at its size. SDL's own
    // would be an 8-bit copy of one picture.
    const HWND window = sdlWindow();
    const HINSTANCE program = GetModuleHandleW(nullptr);
    const struct {
        WPARAM which;
        int width;
        int height;
    } icons[] = {{ICON_BIG, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)},
                 {ICON_SMALL, GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON)}};
    for (const auto& icon : icons) {
        // Shared: the system frees it with the program.
        const HANDLE image = LoadImageW(program, MAKEINTRESOURCEW(1), IMAGE_ICON, icon.width,
                                        icon.height, LR_SHARED);
        if (window != nullptr && image != nullptr) {
            SendMessageW(window, WM_SETICON, icon.which, reinterpret_cast<LPARAM>(image));
        }
    }
}

int reportStartFailure(const StartFailure& failure) {
    std::fputs(failure.line.c_str(), stderr);
    std::fflush(stderr);
    // Started from the desktop, the program has no standard error: the line shows in a box.
    if (!standardErrorAttached()) {
        showStartFailureBox(failure.line);
    }
    return failure.status;
}
