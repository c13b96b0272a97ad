// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "operating_system.h"

#include <conio.h>
#include <fcntl.h>
#include <io.h>
#include <shlobj.h>
#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <utility>

std::optional<std::tm> localTime(std::time_t when) {
    std::tm local{};
    if (localtime_s(&local, &when) != 0) {
        return std::nullopt;
    }
    return local;
}

void waitForChange(const std::atomic<int>&, int) {
    // MinGW's C++ library (GCC 12) waits on an atomic with a condition variable that its
    // notify does not lock, so a wake-up between the check and the wait is lost for good.
    // The window answers within a pass of its loop; a millisecond's poll is plenty.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

namespace {

std::wstring wide(const std::string& text) {
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(),
                        length);
    return result;
}

std::string narrow(const wchar_t* text) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 1) {
        return {};
    }
    std::string result(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, result.data(), length, nullptr, nullptr);
    result.pop_back(); // the terminating zero
    return result;
}

} // namespace

std::string picturesFolder() {
    PWSTR folder = nullptr;
    std::string path;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_DEFAULT, nullptr, &folder))) {
        path = narrow(folder);
    }
    CoTaskMemFree(folder);
    return path;
}

std::string pathInFolder(const std::string& folder, const std::string& name) {
    const bool separated = !folder.empty() && (folder.back() == '\\' || folder.back() == '/');
    return separated ? folder + name : folder + "\\" + name;
}

std::FILE* openFileForWriting(const std::string& path) {
    return _wfopen(wide(path).c_str(), L"wb");
}

void removeFile(const std::string& path) {
    _wremove(wide(path).c_str());
}

void setEnvironmentDefault(const char* name, const char* value) {
    if (std::getenv(name) == nullptr) {
        _putenv_s(name, value);
    }
}

// Windows' sound and video layers are silent without a device, and a process started without
// standard streams gets no descriptors that others could take.
QuietStderr::QuietStderr() = default;
QuietStderr::~QuietStderr() = default;
void openMissingStandardStreams() {}

namespace {

// The console's code page before the program set UTF-8, put back at exit (the console may be a
// command prompt's, which goes on after the program). The one record atexit can reach.
UINT consoleCodePageBefore = 0;

void restoreConsoleCodePage() {
    SetConsoleOutputCP(consoleCodePageBefore);
}

} // namespace

void useUtf8Console() {
    const UINT before = GetConsoleOutputCP(); // 0: no console
    if (before == 0) {
        return;
    }
    if (before != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        consoleCodePageBefore = before;
        std::atexit(restoreConsoleCodePage);
    }
    // A console takes the two bytes of a letter in two writes as two broken letters, and the C
    // library writes an unbuffered stream a byte at a time: the console's streams are buffered,
    // to be written whole when flushed (at the latest as the program ends).
    for (const auto& [stream, handle] :
         {std::pair{stdout, STD_OUTPUT_HANDLE}, std::pair{stderr, STD_ERROR_HANDLE}}) {
        if (GetFileType(GetStdHandle(handle)) == FILE_TYPE_CHAR) {
            std::setvbuf(stream, nullptr, _IOFBF, 1 << 16);
        }
    }
}

bool consoleIsItsOwn() {
    DWORD processes[2];
    return GetConsoleProcessList(processes, 2) == 1;
}

void waitForKeyInConsole() {
    std::fputs("\nPress a key to close this window.\n", stdout);
    std::fflush(stdout);
    _getch();
}

void useBinaryStandardStreams() {
    // Messages and usage byte for byte as on other systems: no 13 before every 10.
    _setmode(_fileno(stdout), O_BINARY);
    _setmode(_fileno(stderr), O_BINARY);
}

// A program of the desktop without a console: no console event (Ctrl+C, the console closing)
// reaches it, and closing its window, as the task manager's End task and taskkill do, stops it.
// The watchdog's wait keeps the start's deadline alone.
struct StopSignalWait {
    std::mutex mutex;
    std::condition_variable changed;
    bool woken = false;
};

void StopSignalWaitEnd::operator()(StopSignalWait* wait) const {
    delete wait;
}

StopSignalWaitPointer openStopSignalWait() {
    return StopSignalWaitPointer(new StopSignalWait);
}

void closeStopSignalWait(StopSignalWaitPointer& wait, bool) {
    wait.reset();
}

SignalWaitEnd waitForStopSignal(StopSignalWait& wait,
                                std::optional<std::chrono::steady_clock::time_point> until) {
    std::unique_lock lock(wait.mutex);
    const auto woken = [&wait] { return wait.woken; };
    if (!until) {
        wait.changed.wait(lock, woken);
        return {SignalWaitEnd::woken};
    }
    return {wait.changed.wait_until(lock, *until, woken) ? SignalWaitEnd::woken
                                                         : SignalWaitEnd::timeout};
}

void wakeStopSignalWait(StopSignalWait& wait) {
    const std::lock_guard lock(wait.mutex);
    wait.woken = true;
    wait.changed.notify_all();
}

void takeBackStandardError(StopSignalWait&) {} // nothing quietens it here
