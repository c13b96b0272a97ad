// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The settings in HKEY_CURRENT_USER\Software\climate-map\Screen saver, value Options, and the
// dialog that sets them: plain controls made at run time, so the program needs no dialog
// resource of its own.

#include "saver_settings.h"

#include "console/pace.h"

#include <windows.h>

#include <array>
#include <iterator>
#include <sstream>

namespace {

// Keeps the saver's options as one text in the registry and lets the user change them in a window.
// askSaverSettings puts a copy of the options in a Dialog and runs the message loop; the window
// procedure builds the controls from that copy, reads them back on OK, and marks the Dialog done
// when the window goes, which ends the loop. The dialog only returns the options: storing them
// takes a separate call to writeSaverSettings.
const wchar_t* const settingsKey = L"Software\\climate-map\\Screen saver";
const wchar_t* const settingsValue = L"Options";
const wchar_t* const dialogClass = L"ClimateMapSaverSettings";

// Runs in step with sizeNames: the chosen item's index picks the size, so item 2, Small, gives 4.
constexpr int sizes[] = {1, 2, 4, 5, 10};
const wchar_t* const sizeNames[] = {L"Large", L"Medium", L"Small", L"Tiny", L"Very tiny"};
// Item 0 stands for no given month, which makes every other index the month's own number: 3 is
// March.
const wchar_t* const monthNames[] = {
    L"This month", L"January", L"February",  L"March",   L"April",    L"May",     L"June",
    L"July",       L"August",  L"September", L"October", L"November", L"December"};

// The numbers start well above IDOK (1) and IDCANCEL (2), which reach the same WM_COMMAND handler.
enum Control : int {
    monthBox = 101,
    mapBox,
    freezingBox,
    highGroundBox,
    sizeBox,
    paceBox,
    holdBox,
    landBox,
};

// Shared by askSaverSettings and the window procedure through a pointer kept in the window. The
// options are edited in place and count only once accepted is set.
struct Dialog {
    SaverOptions options;
    bool accepted = false;
    bool done = false;
    HWND window = nullptr;
};

HWND control(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

// For a child window the menu argument carries the control's id; labels, which are never looked
// up, pass -1. Without WM_SETFONT the control would draw in the old system font.
HWND addControl(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, int x, int y,
                int width, int height, int id) {
    const HWND made =
        CreateWindowExW(0, type, text, WS_CHILD | WS_VISIBLE | style, x, y, width, height, parent,
                        reinterpret_cast<HMENU>(INT_PTR{id}), GetModuleHandleW(nullptr), nullptr);
    SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)),
                 TRUE);
    return made;
}

HWND addList(HWND parent, int y, const wchar_t* label, int id, int items,
             const wchar_t* const* names, int chosen) {
    addControl(parent, L"STATIC", label, 0, 12, y + 3, 110, 20, -1);
    // The height of 300 includes the list that drops down, not just the closed box.
    const HWND list = addControl(parent, L"COMBOBOX", L"",
                                 CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, 130, y, 170, 300, id);
    for (int i = 0; i < items; ++i) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(names[i]));
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
    return list;
}

// Gives -1 (CB_ERR) when nothing is chosen, so callers must check before using it as an index.
int chosenItem(HWND dialog, int id) {
    return static_cast<int>(SendMessageW(control(dialog, id), CB_GETCURSEL, 0, 0));
}

bool checked(HWND dialog, int id) {
    return SendMessageW(control(dialog, id), BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Tab moves through the controls in the order they are created here, so a new control belongs at
// its place in that order.
void build(Dialog& d) {
    const HWND w = d.window;
    const SaverOptions& o = d.options;
    addList(w, 12, L"Month", monthBox, 13, monthNames, o.monthGiven ? o.answers.month : 0);
    const wchar_t* const maps[] = {L"Temperature map", L"Altitude map"};
    addList(w, 42, L"Map", mapBox, 2, maps, o.answers.map == SaverMap::altitude ? 1 : 0);
    addControl(w, L"BUTTON", L"Outline freezing cells", BS_AUTOCHECKBOX | WS_TABSTOP, 130, 72, 170,
               20, freezingBox);
    addControl(w, L"BUTTON", L"Mark high ground", BS_AUTOCHECKBOX | WS_TABSTOP, 130, 96, 170, 20,
               highGroundBox);
    SendMessageW(control(w, freezingBox), BM_SETCHECK, o.answers.freezingLine, 0);
    SendMessageW(control(w, highGroundBox), BM_SETCHECK, o.answers.highGround, 0);
    // A size that is not in the table leaves index 0, Large; a size of 4 ends at index 2.
    int size = 0;
    for (int i = 0; i < 5; ++i) {
        size = sizes[i] == o.answers.size ? i : size;
    }
    addList(w, 122, L"Map size", sizeBox, 5, sizeNames, size);
    // paceItems points into the strings of paceNames, so both must live until addList has handed
    // the texts to the list box, which keeps its own copies.
    std::array<std::wstring, paceSteps.size()> paceNames;
    std::array<const wchar_t*, paceSteps.size()> paceItems{};
    int pace = 0;
    for (size_t i = 0; i < paceSteps.size(); ++i) {
        const std::string text = paceText(paceSteps[i]);
        paceNames[i] = std::wstring(text.begin(), text.end());
        paceItems[i] = paceNames[i].c_str();
        pace = paceSteps[i] == o.stepsPerSecond ? static_cast<int>(i) : pace;
    }
    addList(w, 152, L"Pace", paceBox, static_cast<int>(paceSteps.size()), paceItems.data(), pace);
    addControl(w, L"STATIC", L"Hold a map (seconds)", 0, 12, 185, 115, 20, -1);
    addControl(w, L"EDIT", std::to_wstring(o.holdSeconds).c_str(),
               ES_NUMBER | WS_BORDER | WS_TABSTOP, 130, 182, 60, 22, holdBox);
    // A land code in place of the answers: that land at every start.
    const std::string land = o.land ? encodeLand(*o.land) : std::string();
    addControl(w, L"STATIC", L"Land code", 0, 12, 215, 115, 20, -1);
    addControl(w, L"EDIT", std::wstring(land.begin(), land.end()).c_str(),
               ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 130, 212, 170, 22, landBox);
    addControl(w, L"STATIC", L"Empty: new land each time, from the answers above.", 0, 12, 240, 290,
               20, -1);
    addControl(w, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 130, 270, 80, 26, IDOK);
    addControl(w, L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 220, 270, 80, 26, IDCANCEL);
    SetFocus(control(w, monthBox));
}

// The land code typed, without blanks around it; empty when none.
std::string landText(HWND dialog) {
    wchar_t text[landCodeKeys + 64] = {};
    GetDlgItemTextW(dialog, landBox, text, static_cast<int>(std::size(text)));
    std::string narrow;
    for (const wchar_t* c = text; *c != 0; ++c) {
        // A plain cast would keep only the low byte and could turn a foreign letter into a valid
        // one: U+0141 would become 'A' (0x41). As '?' it stays visibly wrong.
        narrow += static_cast<char>(*c < 128 ? *c : '?');
    }
    const size_t first = narrow.find_first_not_of(" \t");
    const size_t last = narrow.find_last_not_of(" \t");
    // For two blanks, "ab" and a blank, first is 2 and last is 3, so two characters are taken from
    // position 2.
    return first == std::string::npos ? std::string() : narrow.substr(first, last - first + 1);
}

// Takes the dialog's choices; false, with the reason shown, when its land code is refused.
bool take(Dialog& d) {
    const HWND w = d.window;
    SaverOptions& o = d.options;
    // The land code is read before any option changes, so a refusal leaves the options as they
    // were and the user can correct the text.
    const std::string code = landText(w);
    std::optional<LandRun> land;
    if (!code.empty()) {
        const SaverLand read = saverLandOf(code);
        if (!read.run) {
            const std::wstring text(read.error.begin(), read.error.end());
            MessageBoxW(w, text.c_str(), L"Climate Map screen saver", MB_OK | MB_ICONERROR);
            SetFocus(control(w, landBox));
            return false;
        }
        land = read.run;
    }
    // An empty box clears a land kept from before, and the answers apply again.
    o.land = land;
    const int month = chosenItem(w, monthBox);
    // With "This month" chosen, the month in the answers is left alone; monthGiven says that it
    // does not count.
    o.monthGiven = month > 0;
    if (month > 0) {
        o.answers.month = month;
    }
    o.answers.map = chosenItem(w, mapBox) == 1 ? SaverMap::altitude : SaverMap::temperature;
    o.answers.freezingLine = checked(w, freezingBox);
    o.answers.highGround = checked(w, highGroundBox);
    // The clamp turns the -1 of an empty choice into the first item instead of an index before the
    // table.
    o.answers.size = sizes[std::max(0, chosenItem(w, sizeBox))];
    o.stepsPerSecond = paceSteps[static_cast<size_t>(std::max(0, chosenItem(w, paceBox)))];
    BOOL read = FALSE;
    const UINT hold = GetDlgItemInt(w, holdBox, &read, FALSE);
    // An empty box, or a number too large for a UINT, leaves read FALSE and the earlier hold time
    // in place.
    if (read) {
        // Limited while still unsigned, so that a huge number cannot turn negative in the cast:
        // 5000 becomes 3600.
        o.holdSeconds = static_cast<int>(std::min<UINT>(hold, saverHoldLimit));
    }
    return true;
}

LRESULT CALLBACK dialogProcedure(HWND window, UINT message, WPARAM w, LPARAM l) {
    // Null until WM_CREATE stores the pointer; messages that arrive earlier go to the default
    // handling.
    auto* d = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (message) {
    case WM_CREATE: {
        d = static_cast<Dialog*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(d));
        // Must come before build, which takes the parent of its controls from d->window.
        d->window = window;
        build(*d);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDOK || LOWORD(w) == IDCANCEL) {
            if (LOWORD(w) == IDOK) {
                if (!take(*d)) {
                    // Returning without destroying the window keeps the dialog open after a
                    // refused land code.
                    return 0;
                }
                d->accepted = true;
            }
            DestroyWindow(window);
            return 0;
        }
        break;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        if (d != nullptr) {
            // Ending the loop by a flag instead of PostQuitMessage leaves no WM_QUIT in the
            // thread's queue to stop a later message loop.
            d->done = true;
        }
        return 0;
    default:
        break;
    }
    return DefWindowProcW(window, message, w, l);
}

} // namespace

std::string readSaverSettings() {
    // Room for the longest land code beside the other options.
    wchar_t text[landCodeKeys + 1024] = {};
    // One character less than the buffer, whose zeros then end the text whatever is read.
    DWORD bytes = sizeof text - sizeof(wchar_t);
    // A missing key, a value of another type and a text too long for the buffer all give the empty
    // text.
    if (RegGetValueW(HKEY_CURRENT_USER, settingsKey, settingsValue, RRF_RT_REG_SZ, nullptr, text,
                     &bytes) != ERROR_SUCCESS) {
        return {};
    }
    std::string narrow;
    for (const wchar_t* c = text; *c != 0; ++c) {
        narrow += static_cast<char>(*c < 128 ? *c : '?');
    }
    return narrow;
}

bool writeSaverSettings(const std::string& arguments) {
    HKEY key = nullptr;
    // Opens the key when it exists and otherwise creates it, along with any missing parent keys.
    if (RegCreateKeyExW(HKEY_CURRENT_USER, settingsKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS) {
        return false;
    }
    const std::wstring wide(arguments.begin(), arguments.end());
    const LSTATUS status =
        RegSetValueExW(key, settingsValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                       static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

std::optional<SaverOptions> askSaverSettings(const SaverOptions& current) {
    const HINSTANCE program = GetModuleHandleW(nullptr);
    WNDCLASSW type{};
    type.lpfnWndProc = dialogProcedure;
    type.hInstance = program;
    type.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // the arrow
    // A system colour used as a class brush must be given as its index plus one.
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = dialogClass;
    type.hIcon = LoadIconW(program, MAKEINTRESOURCEW(1));
    RegisterClassW(&type);
    Dialog d;
    d.options = current;
    RECT frame{0, 0, 320, 310};
    const DWORD style = WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    // Grows the 320 by 310 drawing area by the caption and borders. The left and top can become
    // negative, so the window's size is taken from differences.
    AdjustWindowRect(&frame, style, FALSE);
    const HWND window =
        CreateWindowExW(WS_EX_DLGMODALFRAME, dialogClass, L"Climate Map screen saver", style,
                        CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                        frame.bottom - frame.top, nullptr, nullptr, program, &d);
    if (window == nullptr) {
        return std::nullopt;
    }
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 on failure; both end the loop, and without an
    // accepted OK the result is empty.
    while (!d.done && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Tab, Enter and Esc as in any dialog.
        if (!IsDialogMessageW(window, &message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    return d.accepted ? std::optional<SaverOptions>(d.options) : std::nullopt;
}

// Runs of blanks count as one and there is no quoting, so a value containing a blank would come
// back as two words. An empty text gives an empty list.
std::vector<std::string> settingsWords(const std::string& text) {
    std::istringstream words(text);
    std::vector<std::string> list;
    for (std::string word; words >> word;) {
        list.push_back(word);
    }
    return list;
}
