// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "operating_system.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/signalfd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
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

std::string picturesFolder() {
    // xdg-user-dir itself falls back to the home folder when no pictures folder is set.
    std::string folder;
    if (std::FILE* named = popen("xdg-user-dir PICTURES 2>/dev/null", "r")) {
        char buffer[4096];
        while (std::fgets(buffer, sizeof buffer, named) != nullptr) {
            folder += buffer;
        }
        if (pclose(named) != 0) {
            folder.clear();
        }
    }
    while (!folder.empty() && folder.back() == '\n') {
        folder.pop_back();
    }
    struct stat status {};
    if (!folder.empty() && stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) {
        return folder;
    }
    // NOLINTNEXTLINE(concurrency-mt-unsafe): the environment is set only before SDL starts
    const char* home = std::getenv("HOME");
    return home != nullptr ? home : "";
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::FILE* openFileForWriting(const std::string& path) {
    return std::fopen(path.c_str(), "wb");
}

void removeFile(const std::string& path) {
    std::remove(path.c_str());
}

void setEnvironmentDefault(const char* name, const char* value) {
    // NOLINTNEXTLINE(concurrency-mt-unsafe): only before SDL starts; no thread of ours reads it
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

// A terminal reads the bytes as the user's locale says, and a program's own terminal stays open.
void useUtf8Console() {}
bool consoleIsItsOwn() {
    return false;
}
void waitForKeyInConsole() {}

// The stop signals are blocked in every thread and read from a signalfd, so that no thread is
// ever interrupted by them (SDL and the libraries under it would see their calls fail with
// EINTR) and no handler has to find its way to the program's records.
struct StopSignalWait {
    StopSignalWait() = default;
    ~StopSignalWait() {
        for (const int descriptor : {signals, wakeRead, wakeWrite, standardError}) {
            if (descriptor >= 0) {
                close(descriptor);
            }
        }
    }
    StopSignalWait(const StopSignalWait&) = delete;
    StopSignalWait& operator=(const StopSignalWait&) = delete;

    sigset_t held{}; // the stop signals that were not ignored at start
    sigset_t previousMask{};
    int signals = -1;
    int wakeRead = -1;
    int wakeWrite = -1;
    int standardError = -1;
};

namespace {

bool ignoredAtStart(int signal) {
    struct sigaction action {};
    return sigaction(signal, nullptr, &action) == 0 && (action.sa_flags & SA_SIGINFO) == 0 &&
           action.sa_handler == SIG_IGN;
}

} // namespace

void StopSignalWaitEnd::operator()(StopSignalWait* wait) const {
    delete wait;
}

StopSignalWaitPointer openStopSignalWait() {
    StopSignalWaitPointer wait(new StopSignalWait);
    sigemptyset(&wait->held);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        if (!ignoredAtStart(signal)) {
            sigaddset(&wait->held, signal);
        }
    }
    int wake[2];
    if (pipe2(wake, O_CLOEXEC) != 0) {
        return nullptr;
    }
    wait->wakeRead = wake[0];
    wait->wakeWrite = wake[1];
    if (pthread_sigmask(SIG_BLOCK, &wait->held, &wait->previousMask) != 0) {
        return nullptr;
    }
    wait->signals = signalfd(-1, &wait->held, SFD_CLOEXEC);
    if (wait->signals < 0) {
        pthread_sigmask(SIG_SETMASK, &wait->previousMask, nullptr);
        return nullptr;
    }
    wait->standardError = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    return wait;
}

void closeStopSignalWait(StopSignalWaitPointer& wait, bool releaseSignals) {
    if (wait && releaseSignals) {
        pthread_sigmask(SIG_SETMASK, &wait->previousMask, nullptr);
    }
    wait.reset();
}

SignalWaitEnd waitForStopSignal(StopSignalWait& wait,
                                std::optional<std::chrono::steady_clock::time_point> until) {
    for (;;) {
        int timeout = -1;
        if (until) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *until - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                return {SignalWaitEnd::timeout};
            }
            timeout = static_cast<int>(std::min<long long>(left.count(), INT_MAX));
        }
        pollfd ready[2] = {{wait.signals, POLLIN, 0}, {wait.wakeRead, POLLIN, 0}};
        if (poll(ready, 2, timeout) < 0) {
            if (errno == EINTR) {
                continue;
            }
            return {SignalWaitEnd::woken}; // nothing left to watch with: the thread ends
        }
        if (ready[1].revents != 0) {
            return {SignalWaitEnd::woken};
        }
        signalfd_siginfo info{};
        if ((ready[0].revents & POLLIN) != 0 &&
            read(wait.signals, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) {
            return {SignalWaitEnd::signalled, static_cast<int>(info.ssi_signo)};
        }
    }
}

void wakeStopSignalWait(StopSignalWait& wait) {
    const char byte = 0;
    while (write(wait.wakeWrite, &byte, 1) < 0 && errno == EINTR) {
    }
}

void takeBackStandardError(StopSignalWait& wait) {
    if (wait.standardError >= 0) {
        dup2(wait.standardError, STDERR_FILENO);
    }
}
