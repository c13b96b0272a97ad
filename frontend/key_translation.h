// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a key press means: a character and scan code for the key queue, in the manner of the
// PC BIOS keyboard interface, or an action on the window (stop, pause, full screen, pace).
// The window describes each press in these terms; nothing here depends on the window system.

#include "console/keys.h"

#include <cstdint>

enum class KeyName : uint8_t {
    other,     // a key without a meaning here
    printable, // a key of the main block; `base` is its character without Shift
    enter,
    keypadEnter,
    backspace,
    tab,
    escape,
    insert,
    deleteKey,
    home,
    end,
    pageUp,
    pageDown,
    up,
    down,
    left,
    right,
    f1,
    f2,
    f3,
    f4,
    f5,
    f6,
    f7,
    f8,
    f9,
    f10,
    f11,
    f12,
    keypad0,
    keypad1,
    keypad2,
    keypad3,
    keypad4,
    keypad5,
    keypad6,
    keypad7,
    keypad8,
    keypad9,
    keypadPeriod,
    keypadDivide,
    keypadMultiply,
    keypadMinus,
    keypadPlus,
    pause,
    scrollLock,
    numLock,
    modifier, // Shift, Ctrl, Alt, Caps Lock and the like: pressed alone they mean nothing
};

struct KeyEvent {
    KeyName name = KeyName::other;
    char base = 0;          // printable keys: the key's own character, lower case ('t', '1', ';')
    uint32_t character = 0; // what the layout makes of the press with Shift and Caps Lock; 0: none
    bool shift = false;
    bool ctrl = false;
    bool leftAlt = false;
    bool rightAlt = false; // also AltGr, which on some layouts types characters of its own
};

enum class KeyAction : uint8_t {
    none,             // nothing to store (a modifier, or a combination without a code)
    store,            // put `key` into the key queue
    stop,             // Ctrl+Break, Ctrl+Scroll Lock: as closing the window
    suspend,          // Pause, Ctrl+Num Lock
    toggleFullScreen, // Alt+Enter
    slowPace,         // Ctrl+F11: the machine one pace step slower
    quickenPace,      // Ctrl+F12: one pace step quicker
    savePicture,      // Ctrl+F10: the screen as it stands, saved as a picture
};

struct KeyOutcome {
    KeyAction action = KeyAction::none;
    KeyPress key{0, 0};
};

KeyOutcome translateKey(const KeyEvent& event);
