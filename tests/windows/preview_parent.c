// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The screen saver settings' preview, as far as the saver's tests need one: a borderless window
// of the given size titled "Preview", whose handle it prints, open until it is closed.
//   preview_parent.exe WIDTH HEIGHT

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, w, l);
}

int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: preview_parent WIDTH HEIGHT\n");
        return 2;
    }
    WNDCLASSW type = {0};
    type.lpfnWndProc = procedure;
    type.hInstance = GetModuleHandleW(NULL);
    type.hbrBackground = (HBRUSH)GetStockObject(BLACK_BRUSH);
    type.lpszClassName = L"PreviewParent";
    RegisterClassW(&type);
    HWND window = CreateWindowExW(0, L"PreviewParent", L"Preview", WS_POPUP | WS_VISIBLE, 0, 0,
                                  atoi(argv[1]), atoi(argv[2]), NULL, NULL, type.hInstance, NULL);
    if (window == NULL) {
        fprintf(stderr, "preview_parent: no window\n");
        return 1;
    }
    printf("%llu\n", (unsigned long long)(UINT_PTR)window);
    fflush(stdout);
    MSG message;
    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
