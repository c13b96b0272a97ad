#include "quiet_stderr.h"

#include <cstdio>
#include <initializer_list>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef _WIN32
// Windows' sound and video layers are silent without a device, and a process started without
// standard streams gets no descriptors that others could take.
QuietStderr::QuietStderr() = default;
QuietStderr::~QuietStderr() = default;
void openMissingStandardStreams() {}
#else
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
#endif
