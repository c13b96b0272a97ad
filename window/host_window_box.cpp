// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The error report's Yes/No question in the window's own box (the desktop and the browser).

#include "host.h"

#include "window.h"

struct HostChannel {};

void HostChannelDeleter::operator()(HostChannel* channel) const {
    delete channel;
}

HostChannelPointer openHostChannel() {
    return HostChannelPointer(new HostChannel);
}

std::function<bool(const std::string& title, const std::string& text)> windowYesNo(Window& window) {
    return [&window](const std::string& title, const std::string& text) {
        return askThroughWindow(window.yesNo, title, text, window.logicWait);
    };
}

void serveHostRequests(Window&) {}

void releaseHostChannel(Window&) {}
