// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The watchdog over the start and the stop signals, each case in a child process of its own
// (the watchdog ends processes): the start's deadline, a signal before and after the window is
// shown, a window loop that takes the signal and one that never does, and a signal ignored at
// start.
#include "frontend/desktop_watchdog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

struct ChildEnd {
    std::optional<int> exitStatus; // empty when the child was killed
    int killedBy = 0;
    std::string standardError;
    std::chrono::milliseconds took{};
};

// A check in the child that failed: the child ends with this status.
constexpr int childCheckFailed = 99;

void requireInChild(bool holds) {
    if (!holds) {
        _exit(childCheckFailed);
    }
}

// Runs `body` in a child process, which ends with status 0 if the body returns.
ChildEnd runChild(const std::function<void()>& body) {
    int error[2];
    if (pipe(error) != 0) {
        ADD_FAILURE() << "no pipe";
        return {};
    }
    const Clock::time_point started = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(error[1], STDERR_FILENO);
        close(error[0]);
        close(error[1]);
        body();
        _exit(0);
    }
    close(error[1]);
    ChildEnd end;
    char buffer[256];
    for (ssize_t count; (count = read(error[0], buffer, sizeof buffer)) > 0;) {
        end.standardError.append(buffer, static_cast<size_t>(count));
    }
    close(error[0]);
    int status = 0;
    waitpid(child, &status, 0);
    end.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started);
    if (WIFEXITED(status)) {
        end.exitStatus = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        end.killedBy = WTERMSIG(status);
    }
    return end;
}

WatchdogSettings settings(std::chrono::milliseconds deadline, std::chrono::milliseconds grace) {
    WatchdogSettings settings;
    settings.startDeadline = deadline;
    settings.stopGrace = grace;
    settings.startDeadlinePassed = [] {
        std::fputs("Unable to init SDL: not shown in time\n", stderr);
        std::fflush(stderr);
    };
    return settings;
}

void sendToProcess(int signal) {
    kill(getpid(), signal);
}

// Stands in for the window loop: waits for the watchdog to hand it a signal.
int awaitSignalInLoop(const Watchdog& watchdog) {
    const Clock::time_point until = Clock::now() + 5s;
    while (receivedStopSignal(watchdog) == 0 && Clock::now() < until) {
        std::this_thread::sleep_for(1ms);
    }
    return receivedStopSignal(watchdog);
}

struct SignalCase {
    const char* name;
    int signal;
};

void PrintTo(const SignalCase& signal, std::ostream* out) {
    *out << signal.name;
}

class StopSignal : public testing::TestWithParam<SignalCase> {};

TEST_P(StopSignal, DuringTheStartEndsTheProcessAtOnce) {
    const int signal = GetParam().signal;
    const ChildEnd end = runChild([signal] {
        Watchdog watchdog;
        startWatchdog(watchdog, settings(10s, 2s));
        sendToProcess(signal);
        std::this_thread::sleep_for(5s); // the window thread, held up inside SDL
    });
    EXPECT_EQ(end.killedBy, 0);
    EXPECT_EQ(end.exitStatus, 128 + signal);
    EXPECT_EQ(end.standardError, "");
    EXPECT_LT(end.took, 1s);
}

TEST_P(StopSignal, OnceShownGoesToTheWindowLoop) {
    const int signal = GetParam().signal;
    constexpr int endedByTheLoop = 7;
    const ChildEnd end = runChild([signal] {
        Watchdog watchdog;
        startWatchdog(watchdog, settings(10s, 2s));
        requireInChild(markWindowShown(watchdog));
        sendToProcess(signal);
        if (awaitSignalInLoop(watchdog) == signal) {
            stopWatchdog(watchdog); // the orderly stop has ended the program in time
            _exit(endedByTheLoop);
        }
    });
    EXPECT_EQ(end.killedBy, 0);
    EXPECT_EQ(end.exitStatus, endedByTheLoop);
    EXPECT_EQ(end.standardError, "");
    EXPECT_LT(end.took, 2s); // well before the grace
}

TEST_P(StopSignal, OnceShownEndsTheProcessAfterTheGraceIfTheLoopNeverDoes) {
    const int signal = GetParam().signal;
    const ChildEnd end = runChild([signal] {
        Watchdog watchdog;
        startWatchdog(watchdog, settings(10s, 300ms));
        requireInChild(markWindowShown(watchdog));
        sendToProcess(signal);
        std::this_thread::sleep_for(5s); // the window thread, held up
    });
    EXPECT_EQ(end.killedBy, 0);
    EXPECT_EQ(end.exitStatus, 128 + signal);
    EXPECT_EQ(end.standardError, "");
    EXPECT_GE(end.took, 300ms);
    EXPECT_LT(end.took, 3s);
}

// A screen saver's daemon ends its hack with SIGTERM: that is no failure, before the window is
// shown or after the grace alike.
TEST_P(StopSignal, EndsAScreenSaverWithStatusZero) {
    const int signal = GetParam().signal;
    for (const bool shown : {false, true}) {
        const ChildEnd end = runChild([signal, shown] {
            Watchdog watchdog;
            WatchdogSettings quiet = settings(10s, 300ms);
            quiet.stopSignalsEndCleanly = true;
            startWatchdog(watchdog, quiet);
            requireInChild(!shown || markWindowShown(watchdog));
            sendToProcess(signal);
            std::this_thread::sleep_for(5s); // the window thread, held up
            _exit(childCheckFailed);
        });
        EXPECT_EQ(end.killedBy, 0) << shown;
        EXPECT_EQ(end.exitStatus, 0) << shown;
        EXPECT_EQ(end.standardError, "") << shown;
    }
}

TEST_P(StopSignal, IgnoredAtStartStaysIgnored) {
    const int signal = GetParam().signal;
    const int other = signal == SIGTERM ? SIGHUP : SIGTERM;
    const ChildEnd end = runChild([signal, other] {
        std::signal(signal, SIG_IGN);
        Watchdog watchdog;
        startWatchdog(watchdog, settings(10s, 300ms));
        sendToProcess(signal);
        std::this_thread::sleep_for(300ms);
        requireInChild(markWindowShown(watchdog)); // nothing has ended the start
        sendToProcess(signal);
        std::this_thread::sleep_for(600ms);
        requireInChild(receivedStopSignal(watchdog) == 0);
        sendToProcess(other); // the others are still taken
        if (awaitSignalInLoop(watchdog) == other) {
            stopWatchdog(watchdog);
            _exit(signalExitStatus(other));
        }
    });
    EXPECT_EQ(end.killedBy, 0);
    EXPECT_EQ(end.exitStatus, 128 + other);
}

INSTANTIATE_TEST_SUITE_P(Watchdog, StopSignal,
                         testing::Values(SignalCase{"Term", SIGTERM}, SignalCase{"Int", SIGINT},
                                         SignalCase{"Hup", SIGHUP}),
                         [](const testing::TestParamInfo<SignalCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Watchdog, EndsAStartNotShownInTimeAsAFailedStart) {
    const ChildEnd end = runChild([] {
        Watchdog watchdog;
        startWatchdog(watchdog, settings(300ms, 2s));
        std::this_thread::sleep_for(5s);
    });
    EXPECT_EQ(end.exitStatus, startFailureStatus);
    EXPECT_EQ(end.standardError, "Unable to init SDL: not shown in time\n");
    EXPECT_GE(end.took, 300ms);
    EXPECT_LT(end.took, 3s);
}

TEST(Watchdog, SaysWhyTheStartFailedWhileStandardErrorIsQuiet) {
    // SDL's start runs quietened, and the deadline may pass inside it.
    const ChildEnd end = runChild([] {
        Watchdog watchdog;
        startWatchdog(watchdog, settings(300ms, 2s));
        const QuietStderr quiet;
        std::this_thread::sleep_for(5s);
    });
    EXPECT_EQ(end.exitStatus, startFailureStatus);
    EXPECT_EQ(end.standardError, "Unable to init SDL: not shown in time\n");
}

TEST(Watchdog, KeepsNoDeadlineOnceShown) {
    const ChildEnd end = runChild([] {
        Watchdog watchdog;
        startWatchdog(watchdog, settings(200ms, 2s));
        requireInChild(markWindowShown(watchdog));
        std::this_thread::sleep_for(800ms);
    });
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(end.standardError, "");
}

TEST(Watchdog, StopsWithoutEndingTheProcess) {
    const ChildEnd end = runChild([] {
        for (int run = 0; run < 3; ++run) {
            Watchdog watchdog;
            startWatchdog(watchdog, settings(10s, 2s));
            requireInChild(markWindowShown(watchdog));
        } // each stops as it goes
    });
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(end.standardError, "");
    EXPECT_LT(end.took, 2s);
}

} // namespace
