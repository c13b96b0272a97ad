// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "operating_system.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

std::optional<std::tm> localTime(std::time_t when) {
    std::tm local{};
    if (localtime_r(&when, &local) == nullptr) {
        return std::nullopt;
    }
    return local;
}

void waitForChange(const std::atomic<int>& state, int seen) {
    state.wait(seen, std::memory_order_acquire);
}

void setEnvironmentDefault(const char* name, const char* value) {
    setenv(name, value, 0);
}

QuietStderr::QuietStderr() {
    std::fflush(stderr);
    // The copy stays above the standard numbers, and without standard error there is nothing
    // to quieten or to put back.
    saved = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    if (saved < 0) {
        return;
    }
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nothing < 0) {
        close(saved);
        saved = -1;
        return;
    }
    dup2(nothing, STDERR_FILENO);
    close(nothing);
}

QuietStderr::~QuietStderr() {
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}

void openMissingStandardStreams() {
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (fcntl(stream, F_GETFD) >= 0) {
            continue;
        }
        // The lowest free number is this one: the lower ones are open by now.
        const int nothing = open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (nothing >= 0 && nothing != stream) {
            dup2(nothing, stream);
            close(nothing);
        }
    }
}

void useBinaryStandardStreams() {} // the streams pass bytes as they are already
