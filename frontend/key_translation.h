// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What a key press means: a character and scan code for the key queue, in the manner of the
// PC BIOS keyboard interface, or a request of the program, the window or the pace. The window
// describes each press in these terms; nothing here depends on the window system.

#include "console/keys.h"

#include <cstdint>
#include <optional>
#include <variant>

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

// --- What a key press does: one of four, each carried out by whoever it is for.

// Nothing: a modifier alone, a combination without a code, a key the error box ignores.
struct NoKeyEffect {
    bool operator==(const NoKeyEffect&) const = default;
};

// For the program, through the key queue and the window's requests (control.h).
struct ProgramKey {
    enum Kind : uint8_t {
        store,   // put `key` into the key queue
        suspend, // Pause, Ctrl+Num Lock: the logic pauses at its next step end
        resume,  // the press that ends a pause; it is not a key for the program
    };
    Kind kind = store;
    KeyPress key{0, 0}; // for store
    bool operator==(const ProgramKey&) const = default;
};

// For the window: what only the window can carry out.
enum class WindowKey : uint8_t {
    stop,             // Ctrl+Break, Ctrl+Scroll Lock: as closing the window
    toggleFullScreen, // Alt+Enter
    savePicture,      // Ctrl+F10: the screen as it stands, saved as a picture; nothing else
                      // changes
    answerYes,        // the error box's Yes
    answerNo,         // the error box's No
};

// For the machine's pace (pace.h).
enum class PaceKey : uint8_t {
    slower,  // Ctrl+F11: one pace step slower
    quicker, // Ctrl+F12: one pace step quicker
};

using KeyEffect = std::variant<NoKeyEffect, ProgramKey, WindowKey, PaceKey>;

// What the press means by itself, before what the window shows has a say (key_decision.h).
KeyEffect translateKey(const KeyEvent& event);
// The key for the queue, if the effect stores one.
std::optional<KeyPress> storedKey(const KeyEffect& effect);
