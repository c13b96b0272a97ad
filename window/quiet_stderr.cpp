#include "quiet_stderr.h"

#include <cstdio>
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef _WIN32
// Windows' sound and video layers are silent without a device.
QuietStderr::QuietStderr() = default;
QuietStderr::~QuietStderr() = default;
#else
QuietStderr::QuietStderr() {
    std::fflush(stderr);
    const int nothing = open("/dev/null", O_WRONLY);
    if (nothing >= 0) {
        saved = dup(STDERR_FILENO);
        dup2(nothing, STDERR_FILENO);
        close(nothing);
    }
}

QuietStderr::~QuietStderr() {
    if (saved >= 0) {
        dup2(saved, STDERR_FILENO);
        close(saved);
    }
}
#endif
