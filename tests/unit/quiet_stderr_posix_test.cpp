// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The standard streams around SDL's start, each case in a child process of its own: a process
// started without some of descriptors 0, 1 and 2, and a descriptor that a library opens while
// standard error is quietened (the display connection) surviving the end of the quiet.
#include "frontend/operating_system.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <ostream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

bool isOpen(int descriptor) {
    return fcntl(descriptor, F_GETFD) >= 0;
}

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool refersTo(int descriptor, const char* path) {
    struct stat open {};
    struct stat named {};
    return fstat(descriptor, &open) == 0 && stat(path, &named) == 0 && sameFile(open, named);
}

// Why the child failed, by its exit status.
enum ChildFailure { missingStream = 1, connectionReplaced, stderrNotBack };

// In a child without the descriptors `closed`: opens the missing streams when asked, then a
// "connection" while standard error is quiet; afterwards the connection must still be what it
// was and standard error, if there was one, what it was before the quiet.
int runChild(const std::vector<int>& closed, bool openMissing) {
    const pid_t child = fork();
    if (child == 0) {
        for (const int descriptor : closed) {
            close(descriptor);
        }
        if (openMissing) {
            openMissingStandardStreams();
            for (const int descriptor : {0, 1, 2}) {
                if (!isOpen(descriptor)) {
                    _exit(missingStream);
                }
            }
        }
        struct stat before {};
        const bool hadStderr = fstat(STDERR_FILENO, &before) == 0;
        int connection = -1;
        {
            const QuietStderr quiet;
            connection = open("/dev/zero", O_RDONLY);
        }
        if (!refersTo(connection, "/dev/zero")) {
            _exit(connectionReplaced);
        }
        struct stat after {};
        if (hadStderr && (fstat(STDERR_FILENO, &after) != 0 || !sameFile(before, after))) {
            _exit(stderrNotBack);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct ClosedCase {
    const char* name;
    std::vector<int> closed;
};

void PrintTo(const ClosedCase& closed, std::ostream* out) {
    *out << closed.name;
}

class StartWithout : public testing::TestWithParam<ClosedCase> {};

TEST_P(StartWithout, OpensTheMissingStreamsAndKeepsTheConnection) {
    EXPECT_EQ(runChild(GetParam().closed, true), 0);
}

INSTANTIATE_TEST_SUITE_P(QuietStderr, StartWithout,
                         testing::Values(ClosedCase{"Nothing", {}}, ClosedCase{"Input", {0}},
                                         ClosedCase{"Output", {1}}, ClosedCase{"Error", {2}},
                                         ClosedCase{"OutputAndError", {1, 2}},
                                         ClosedCase{"AllThree", {0, 1, 2}}),
                         [](const testing::TestParamInfo<ClosedCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(QuietStderr, PutsStandardErrorBackAndLeavesWhatWasOpenedMeanwhile) {
    EXPECT_EQ(runChild({}, false), 0);
}

TEST(QuietStderr, WithoutStandardErrorLeavesTheDescriptorOpenedMeanwhile) {
    // The descriptor opened while quiet takes number 2 here; the end of the quiet must not
    // replace it with anything.
    EXPECT_EQ(runChild({2}, false), 0);
}

} // namespace
