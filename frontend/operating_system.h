// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the SDL-free front-end support and the snapshot tool need from the operating system
// where systems differ. One implementation per system, chosen by CMake:
// operating_system_posix.cpp (Linux and other Unix systems, and the browser's runtime) and
// operating_system_windows.cpp. No other file tests for a system; operating_system.cpp holds
// what is built the same way on every system from the parts that differ.

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The local time of a point in time, or nothing when the system cannot tell it.
std::optional<std::tm> localTime(std::time_t when);

// Blocks while `state` still holds `seen`; may return early, so callers look again.
void waitForChange(const std::atomic<int>& state, int seen);

// The folder for the user's pictures: what `xdg-user-dir PICTURES` names, else the home folder,
// on Unix; the Pictures known folder on Windows. Empty when the system names none. UTF-8.
std::string picturesFolder();
// The folder and a file name in it, joined as the system joins them.
std::string pathInFolder(const std::string& folder, const std::string& name);
// The file at `path` (UTF-8) opened to write bytes, made or emptied; null, errno set, when it
// cannot be.
std::FILE* openFileForWriting(const std::string& path);
// Removes the file at `path` (UTF-8) if it can.
void removeFile(const std::string& path);
// Writes the bytes as the whole file at `path` (UTF-8), replacing it; a write that fails removes
// what it wrote. Empty on success, else why it failed.
std::string writeWholeFile(const std::string& path, const std::vector<uint8_t>& bytes);

// Sets an environment variable unless the user has set it already.
void setEnvironmentDefault(const char* name, const char* value);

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

// Standard output and error pass bytes as they are: no carriage return before a line end
// where the system would add one.
void useBinaryStandardStreams();

// Text written to a console window is read as UTF-8, the programs' own encoding (a Windows
// console reads it in its own code page otherwise, and shows a Greek file name garbled); the
// console's code page comes back when the program ends. A stream that is a console is then
// buffered: what is written to it shows when it is flushed, at the latest at the end. Nothing
// elsewhere.
void useUtf8Console();
// True when the console the program writes to was made for it alone as it started: Windows
// does that for a console program started from Explorer, and the window, with whatever it
// shows, closes as the program ends. False elsewhere.
bool consoleIsItsOwn();
// Says that a key closes the window, and waits for one.
void waitForKeyInConsole();

// --- How the watchdog (desktop_watchdog.h) waits: for a stop signal (SIGTERM, SIGINT, SIGHUP), a
// deadline, or being woken. Windows has no such signals for a program of the desktop: there
// the wait ends only at the deadline or when woken.
struct StopSignalWait;
struct StopSignalWaitEnd {
    void operator()(StopSignalWait* wait) const;
};
using StopSignalWaitPointer = std::unique_ptr<StopSignalWait, StopSignalWaitEnd>;

struct SignalWaitEnd {
    enum Kind { signalled, timeout, woken } kind;
    int signal = 0;
};

// Holds the stop signals that are not ignored back from the calling thread (and the threads it
// will start), to be waited for instead, and keeps a copy of standard error. Null when the
// system refuses.
StopSignalWaitPointer openStopSignalWait();
// With `releaseSignals` the calling thread takes the stop signals again; without, they stay held
// back and wait unseen until the process has ended.
void closeStopSignalWait(StopSignalWaitPointer& wait, bool releaseSignals);
// Waits for a stop signal, until the deadline if there is one, or until woken.
SignalWaitEnd waitForStopSignal(StopSignalWait& wait,
                                std::optional<std::chrono::steady_clock::time_point> until);
void wakeStopSignalWait(StopSignalWait& wait);
// Puts standard error back as it was when the wait opened, for a start's failure that comes
// while a QuietStderr holds it: a library's quiet must not swallow that line.
void takeBackStandardError(StopSignalWait& wait);
