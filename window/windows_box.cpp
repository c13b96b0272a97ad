// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "windows_box.h"

#include <windows.h>

namespace {

BOOL CALLBACK answerYes(HWND window, LPARAM) {
    // Only the dialogue class of a message box; its Yes button ends it with IDYES.
    char name[16] = {};
    // A longer class name is cut to 15 characters, so it can't be mistaken for the six of
    // "#32770".
    if (GetClassNameA(window, name, sizeof name) > 0 && std::string(name) == "#32770") {
        // Posted, not sent, so the closing thread doesn't wait for the box's thread to handle it.
        PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(window, IDYES)));
    }
    // TRUE keeps the enumeration going past windows that are not the box.
    return TRUE;
}

} // namespace

bool askSystemBox(SystemBox& box, const std::string& title, const std::string& text) {
    // Stored before the call below, which blocks until the box ends; answerSystemBoxYes finds the
    // box through this id.
    box.waitingThread.store(GetCurrentThreadId());
    const int answer = MessageBoxA(nullptr, text.c_str(), title.c_str(),
                                   MB_YESNO | MB_ICONERROR | MB_SYSTEMMODAL | MB_SETFOREGROUND);
    box.waitingThread.store(0);
    // MessageBoxA returns 0 when it fails, which counts as No here.
    return answer == IDYES;
}

void answerSystemBoxYes(const SystemBox& box) {
    if (const DWORD thread = box.waitingThread.load()) {
        EnumThreadWindows(thread, answerYes, 0);
    }
}

bool standardErrorAttached() {
    const HANDLE handle = GetStdHandle(STD_ERROR_HANDLE);
    // Null means the process has no such handle, INVALID_HANDLE_VALUE that the query failed.
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

void showStartFailureBox(const std::string& line) {
    std::string text = line;
    while (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    MessageBoxA(nullptr, text.c_str(), "Untitled", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}
