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
