#pragma once
// Keeps libraries that SDL reaches from writing to standard error for a while: probing its
// video drivers, SDL loads libraries that complain there (the Wayland client when
// XDG_RUNTIME_DIR is unset), and sound libraries list every card they miss. A failed start
// says what failed in its own one line instead.

struct QuietStderr {
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;
    int saved = -1;
};

// Opens /dev/null on whichever of standard input, output and error the process was started
// without (a start from a desktop menu may have none). Otherwise the first descriptors that
// libraries open, the display connection among them, take those numbers, and whatever is
// written to standard output or error, or put back there, lands in the connection.
void openMissingStandardStreams();
