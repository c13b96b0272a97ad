// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "key_translation.h"

#include "console/font.h"

#include <array>

namespace {

// PC scan codes of the main block by the key's own character (US positions).
uint8_t printableScanCode(char base) {
    // Codes run on along a row, so a key's code is the row's first code plus its position: 'q' is
    // 16, ']' is 16 + 11 = 27.
    static constexpr const char* rows[] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`"};
    static constexpr uint8_t firstCodes[] = {2, 16, 30};
    for (int r = 0; r < 3; ++r) {
        for (int i = 0; rows[r][i] != 0; ++i) {
            if (rows[r][i] == base) {
                return static_cast<uint8_t>(firstCodes[r] + i);
            }
        }
    }
    // This row starts at 43 with the backslash, so 'z' is 44 and '/' is 53.
    static constexpr const char bottom[] = "\\zxcvbnm,./";
    for (int i = 0; bottom[i] != 0; ++i) {
        if (bottom[i] == base) {
            return static_cast<uint8_t>(43 + i);
        }
    }
    // 0 means no known code: extended() then gives no effect, while typedCharacter still stores
    // the character, with scan code 0.
    return base == ' ' ? 57 : 0;
}

bool isLetter(char base) {
    return base >= 'a' && base <= 'z';
}
bool isDigit(char base) {
    return base >= '0' && base <= '9';
}

// The extended codes of keys without a character: plain, with Shift, with Ctrl, with Alt.
// 0 where the combination has no code.
struct ExtendedCodes {
    KeyName name;
    uint8_t plain, shifted, control, alt;
};
// translateKey settles a key listed here before altKey or controlKey could see it, so those two
// need no case for it.
constexpr ExtendedCodes extendedKeys[] = {
    {KeyName::home, 71, 71, 119, 151},   {KeyName::up, 72, 72, 141, 152},
    {KeyName::pageUp, 73, 73, 132, 153}, {KeyName::left, 75, 75, 115, 155},
    {KeyName::right, 77, 77, 116, 157},  {KeyName::end, 79, 79, 117, 159},
    {KeyName::down, 80, 80, 145, 160},   {KeyName::pageDown, 81, 81, 118, 161},
    {KeyName::insert, 82, 82, 146, 162}, {KeyName::deleteKey, 83, 83, 147, 163},
    {KeyName::f1, 59, 84, 94, 104},      {KeyName::f2, 60, 85, 95, 105},
    {KeyName::f3, 61, 86, 96, 106},      {KeyName::f4, 62, 87, 97, 107},
    {KeyName::f5, 63, 88, 98, 108},      {KeyName::f6, 64, 89, 99, 109},
    {KeyName::f7, 65, 90, 100, 110},     {KeyName::f8, 66, 91, 101, 111},
    {KeyName::f9, 67, 92, 102, 112},     {KeyName::f10, 68, 93, 103, 113},
    {KeyName::f11, 133, 135, 137, 139},  {KeyName::f12, 134, 136, 138, 140},
};

// Keypad keys without Num Lock act as the cursor keys above them; keypad 5 has no code.
KeyName keypadCursorKey(KeyName name) {
    switch (name) {
    case KeyName::keypad0:
        return KeyName::insert;
    case KeyName::keypad1:
        return KeyName::end;
    case KeyName::keypad2:
        return KeyName::down;
    case KeyName::keypad3:
        return KeyName::pageDown;
    case KeyName::keypad4:
        return KeyName::left;
    case KeyName::keypad6:
        return KeyName::right;
    case KeyName::keypad7:
        return KeyName::home;
    case KeyName::keypad8:
        return KeyName::up;
    case KeyName::keypad9:
        return KeyName::pageUp;
    case KeyName::keypadPeriod:
        return KeyName::deleteKey;
    default:
        return KeyName::other;
    }
}

// The digits and the period share their codes with the cursor keys: keypad 7 is 71, as Home is,
// and only the stored character tells them apart.
uint8_t keypadScanCode(KeyName name) {
    switch (name) {
    case KeyName::keypad7:
        return 71;
    case KeyName::keypad8:
        return 72;
    case KeyName::keypad9:
        return 73;
    case KeyName::keypadMinus:
        return 74;
    case KeyName::keypad4:
        return 75;
    case KeyName::keypad5:
        return 76;
    case KeyName::keypad6:
        return 77;
    case KeyName::keypadPlus:
        return 78;
    case KeyName::keypad1:
        return 79;
    case KeyName::keypad2:
        return 80;
    case KeyName::keypad3:
        return 81;
    case KeyName::keypad0:
        return 82;
    case KeyName::keypadPeriod:
        return 83;
    case KeyName::keypadMultiply:
        return 55;
    case KeyName::keypadDivide:
        return 53;
    default:
        return 0;
    }
}

// Relies on KeyName listing the keypad keys in one run from keypad0 to keypadPlus; a name put
// between them counts as keypad.
bool isKeypad(KeyName name) {
    return name >= KeyName::keypad0 && name <= KeyName::keypadPlus;
}

KeyEffect stored(uint8_t character, uint8_t scanCode) {
    return ProgramKey{ProgramKey::store, KeyPress{character, scanCode}};
}
// Character 0 marks the second byte as an extended code rather than a typed character's scan code.
KeyEffect extended(uint8_t code) {
    return code == 0 ? KeyEffect{} : stored(0, code);
}

// A character as the layout typed it: its code page 437 byte, or nothing without one.
KeyEffect typedCharacter(uint32_t character, uint8_t scanCode) {
    if (character == 0) {
        return {};
    }
    const std::optional<uint8_t> byte = codePageByte(character);
    return byte ? stored(*byte, scanCode) : KeyEffect{};
}

// Everything but the space is stored with character 0, so the program sees an extended code.
KeyEffect altKey(const KeyEvent& event) {
    switch (event.name) {
    case KeyName::printable:
        // Alt+1 is 120 and Alt+9 is 119 + 9 = 128; 0 follows 9 on the keyboard row, so it gets
        // 129, not 119.
        if (isDigit(event.base)) {
            // Alt+1 .. Alt+9, Alt+0
            return stored(0,
                          static_cast<uint8_t>(event.base == '0' ? 129 : 119 + event.base - '0'));
        }
        if (event.base == '-') {
            return stored(0, 130);
        }
        if (event.base == '=') {
            return stored(0, 131);
        }
        if (event.base == ' ') {
            return stored(' ', 57);
        }
        // Letters and the other punctuation give their own scan code, Alt+A 30; a key unknown to
        // printableScanCode gives nothing.
        return extended(printableScanCode(event.base));
    case KeyName::backspace:
        return stored(0, 14);
    case KeyName::tab:
        return stored(0, 165);
    case KeyName::escape:
        return stored(0, 1);
    case KeyName::keypadDivide:
        return stored(0, 164);
    case KeyName::keypadMultiply:
        return stored(0, 55);
    case KeyName::keypadMinus:
        return stored(0, 74);
    case KeyName::keypadPlus:
        return stored(0, 78);
    default:
        return {}; // Alt with the keypad digits composes characters elsewhere; nothing here
    }
}

KeyEffect controlKey(const KeyEvent& event) {
    switch (event.name) {
    case KeyName::printable:
        // 'a' to 'z' become 1 to 26: Ctrl+C is character 3 with scan code 46.
        if (isLetter(event.base)) {
            return stored(static_cast<uint8_t>(event.base - 'a' + 1),
                          printableScanCode(event.base));
        }
        // The control characters go on after the letters with 27, 28, 29 and 31. The scan codes
        // are those printableScanCode gives for the same keys.
        switch (event.base) {
        case '[':
            return stored(27, 26);
        case '\\':
            return stored(28, 43);
        case ']':
            return stored(29, 27);
        case '-':
            return stored(31, 12);
        case ' ':
            return stored(' ', 57);
        default:
            return {}; // Ctrl with a digit or other punctuation has no code
        }
    case KeyName::enter:
    case KeyName::keypadEnter:
        return stored(10, 28);
    case KeyName::backspace:
        return stored(127, 14);
    case KeyName::tab:
        return stored(0, 148);
    case KeyName::escape:
        return stored(27, 1);
    default:
        return {};
    }
}

} // namespace

// Works by elimination, so the order matters: keys with a fixed meaning first, then those in
// extendedKeys, then Alt, Ctrl and last the plain key. From the table on, Alt is tested before
// Ctrl, so Ctrl+Alt counts as Alt. An empty KeyEffect means the press does nothing.
KeyEffect translateKey(const KeyEvent& event) {
    const bool alt = event.leftAlt || event.rightAlt;
    switch (event.name) {
    case KeyName::modifier:
    case KeyName::other:
        // A key without a name of its own can still type a character on some layouts; its position
        // is unknown, hence scan code 0.
        if (event.character != 0 && !event.ctrl && !alt) {
            return typedCharacter(event.character, 0);
        }
        return {};
    case KeyName::pause:
        // The Break key arrives as Pause with Ctrl held.
        return event.ctrl ? KeyEffect{WindowKey::stop} : KeyEffect{ProgramKey{ProgramKey::suspend}};
    case KeyName::scrollLock:
        return event.ctrl ? KeyEffect{WindowKey::stop} : KeyEffect{};
    // The same request as Pause. With the logic already paused and no box open, decideKey turns
    // either into resume.
    case KeyName::numLock:
        return event.ctrl ? KeyEffect{ProgramKey{ProgramKey::suspend}} : KeyEffect{};
    case KeyName::enter:
    case KeyName::keypadEnter:
        if (alt) {
            return WindowKey::toggleFullScreen;
        }
        break;
    case KeyName::f10:
    case KeyName::f11:
    case KeyName::f12:
        // The picture and the machine's pace, in place of the Ctrl codes (with Shift too, as
        // Ctrl wins there); with Alt they keep their codes.
        if (event.ctrl && !alt) {
            if (event.name == KeyName::f10) {
                return WindowKey::savePicture;
            }
            return event.name == KeyName::f11 ? PaceKey::slower : PaceKey::quicker;
        }
        break;
    default:
        break;
    }

    // Keys without a character of their own, and the keypad without Num Lock.
    KeyName cursorKey = event.name;
    // A character of 0 is what shows that Num Lock is off. Alone, keypad 7 typing '7' is stored as
    // ('7', 71); without a character it becomes Home, stored as (0, 71).
    if (isKeypad(event.name) && event.character == 0) {
        cursorKey = keypadCursorKey(event.name);
        if (cursorKey == KeyName::other) {
            return {};
        }
    }
    for (const ExtendedCodes& codes : extendedKeys) {
        if (codes.name == cursorKey) {
            // Alt wins over Ctrl and Ctrl over Shift: Ctrl+Shift+F1 gives 94, Shift+F1 gives 84.
            return extended(alt           ? codes.alt
                            : event.ctrl  ? codes.control
                            : event.shift ? codes.shifted
                                          : codes.plain);
        }
    }

    // AltGr types characters of its own on some layouts: a right Alt that changes the
    // character is taken as part of the layout, not as Alt.
    const bool altGraph = event.rightAlt && !event.leftAlt && event.character != 0 &&
                          event.name == KeyName::printable &&
                          event.character != static_cast<unsigned char>(event.base) &&
                          event.character + 'a' - 'A' != static_cast<unsigned char>(event.base);
    // If right Alt with 'q' types '@', neither 64 nor 64 + 32 is 113, so the layout's '@' is
    // stored. If it types 'q' or 'Q' (81 + 32 = 113), it stays an Alt key, stored as (0, 16).
    if (alt && !altGraph) {
        return altKey(event);
    }
    // AltGr can arrive with Ctrl set too, as on Windows, and must still type its character.
    if (event.ctrl && !altGraph) {
        return controlKey(event);
    }
    switch (event.name) {
    case KeyName::enter:
    case KeyName::keypadEnter:
        return stored(13, 28);
    case KeyName::backspace:
        return stored(8, 14);
    case KeyName::tab:
        // Both have scan code 15, so only the character 0 tells Shift+Tab from Tab.
        return event.shift ? stored(0, 15) : stored(9, 15);
    case KeyName::escape:
        return stored(27, 1);
    case KeyName::printable:
        // The character comes from the layout, the scan code from the key's base: Shift+A is (65,
        // 30). Shift needs no test, as the character already reflects it.
        return typedCharacter(event.character, printableScanCode(event.base));
    default:
        if (isKeypad(event.name)) {
            return typedCharacter(event.character, keypadScanCode(event.name));
        }
        return {};
    }
}

// Window and pace keys are other alternatives of the variant, for which get_if gives null. Suspend
// and resume are program keys too but have nothing to store, so the kind is checked before `key`
// is used.
std::optional<KeyPress> storedKey(const KeyEffect& effect) {
    const auto* program = std::get_if<ProgramKey>(&effect);
    if (program == nullptr || program->kind != ProgramKey::store) {
        return std::nullopt;
    }
    return program->key;
}
