// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/key_translation.h"

#include <gtest/gtest.h>

namespace {

// Checks how translateKey turns one key event into an effect, without any box or pause. Each Case
// pairs an event with the expected effect and, for a stored key, its character and scan code. The
// builders make the event and the modifier functions wrap it, so a table row reads like the key
// combination. One test walks the table; the other derives the codes of all 26 letters by rule, so
// that a slip in a letter missing from the table is found too.
struct Case {
    const char* what;
    KeyEvent event;
    KeyEffect action; // for `store`, the key is `character` and `scanCode`
    uint8_t character;
    uint8_t scanCode;
};

// `base` is the key itself and `character` what the layout makes of it. Shift+1 has base '1' and
// character '!', and the scan code 2 follows from the base. With base 0, as for the umlauts, the
// character is stored with scan code 0.
KeyEvent printable(char base, uint32_t character) {
    KeyEvent event;
    event.name = KeyName::printable;
    event.base = base;
    event.character = character;
    return event;
}
// The character matters for the keypad: keypad 7 with '7' stores '7' and 71, without a character
// it is Home and stores 0 and 71.
KeyEvent named(KeyName name, uint32_t character = 0) {
    KeyEvent event;
    event.name = name;
    event.character = character;
    return event;
}
// Only sets the flag. The character is not changed, so the caller must pass the shifted one, 'T'
// and not 't'.
KeyEvent withShift(KeyEvent event) {
    event.shift = true;
    return event;
}
// The event keeps the plain letter; making the control code from it, 1 for 'a', is the work of the
// translation.
KeyEvent withCtrl(KeyEvent event) {
    event.ctrl = true;
    return event;
}
// Alt drops the character: Alt+T stores 0 and 20. Digits and function keys also get a scan code of
// their own, as Alt+1 gives 120 where the plain 1 gives 2.
KeyEvent withAlt(KeyEvent event) {
    event.leftAlt = true;
    return event;
}
// The right Alt has two meanings, told apart by the character. If it is the key's own, as for t,
// the key counts as Alt and stores 0 and 20; if the layout gives another, as '@' on q, that
// character is stored with scan code 16.
KeyEvent withRightAlt(KeyEvent event) {
    event.rightAlt = true;
    return event;
}

// Holds no key codes. In the table it only marks a row whose codes stand in `character` and
// `scanCode`.
const KeyEffect store = ProgramKey{ProgramKey::store};
const KeyEffect none = NoKeyEffect{};
const KeyEffect stop = WindowKey::stop;
const KeyEffect suspend = ProgramKey{ProgramKey::suspend};
const KeyEffect fullScreen = WindowKey::toggleFullScreen;
// Shift does not matter for the pace keys, but Alt does: with Ctrl and Alt together F11 is stored
// with its Alt code 139.
const KeyEffect slower = PaceKey::slower;
const KeyEffect quicker = PaceKey::quicker;
// Ctrl+F10 follows the same rule: Shift changes nothing, while Alt makes it a stored key with code
// 113.
const KeyEffect picture = WindowKey::savePicture;

// What the window system reports for each press (the 1.2 layer gives the plain letter with Ctrl
// and the layout's character with Shift, Caps Lock and AltGr), and what the queue must get.
const Case cases[] = {
    {"t", printable('t', 't'), store, 't', 20},
    {"Shift+T", withShift(printable('t', 'T')), store, 'T', 20},
    {"Caps Lock t", printable('t', 'T'), store, 'T', 20},
    {"a", printable('a', 'a'), store, 'a', 30},
    {"digit 1", printable('1', '1'), store, '1', 2},
    {"digit 0", printable('0', '0'), store, '0', 11},
    {"Shift+1", withShift(printable('1', '!')), store, '!', 2},
    {"minus", printable('-', '-'), store, '-', 12},
    {"period", printable('.', '.'), store, '.', 52},
    {"comma", printable(',', ','), store, ',', 51},
    {"slash", printable('/', '/'), store, '/', 53},
    {"backslash", printable('\\', '\\'), store, '\\', 43},
    {"z", printable('z', 'z'), store, 'z', 44},
    {"m", printable('m', 'm'), store, 'm', 50},
    {"p", printable('p', 'p'), store, 'p', 25},
    {"space", printable(' ', ' '), store, ' ', 57},
    {"Enter", named(KeyName::enter, 13), store, 13, 28},
    {"keypad Enter", named(KeyName::keypadEnter, 13), store, 13, 28},
    {"Backspace", named(KeyName::backspace, 8), store, 8, 14},
    {"Tab", named(KeyName::tab, 9), store, 9, 15},
    {"Shift+Tab", withShift(named(KeyName::tab, 9)), store, 0, 15},
    {"Esc", named(KeyName::escape, 27), store, 27, 1},
    {"Ctrl+A", withCtrl(printable('a', 'a')), store, 1, 30},
    {"Ctrl+G", withCtrl(printable('g', 'g')), store, 7, 34},
    {"Ctrl+H", withCtrl(printable('h', 'h')), store, 8, 35},
    {"Ctrl+Z", withCtrl(printable('z', 'z')), store, 26, 44},
    {"Ctrl+Shift+A", withShift(withCtrl(printable('a', 'A'))), store, 1, 30},
    {"Ctrl+Enter", withCtrl(named(KeyName::enter, 13)), store, 10, 28},
    {"Ctrl+[", withCtrl(printable('[', '[')), store, 27, 26},
    {"Ctrl+digit has no code", withCtrl(printable('2', '2')), none, 0, 0},
    {"Ctrl+semicolon has no code", withCtrl(printable(';', ';')), none, 0, 0},
    {"Alt+T", withAlt(printable('t', 't')), store, 0, 20},
    {"Alt+Q", withAlt(printable('q', 'q')), store, 0, 16},
    {"Alt+1", withAlt(printable('1', '1')), store, 0, 120},
    {"Alt+0", withAlt(printable('0', '0')), store, 0, 129},
    {"Alt+F4", withAlt(named(KeyName::f4)), store, 0, 107},
    {"right Alt on a US layout is Alt", withRightAlt(printable('t', 't')), store, 0, 20},
    {"AltGr+Q types @", withRightAlt(printable('q', '@')), store, '@', 16},
    {"Home", named(KeyName::home), store, 0, 71},
    {"Up", named(KeyName::up), store, 0, 72},
    {"Page Up", named(KeyName::pageUp), store, 0, 73},
    {"Left", named(KeyName::left), store, 0, 75},
    {"Right", named(KeyName::right), store, 0, 77},
    {"End", named(KeyName::end), store, 0, 79},
    {"Down", named(KeyName::down), store, 0, 80},
    {"Page Down", named(KeyName::pageDown), store, 0, 81},
    {"Insert", named(KeyName::insert), store, 0, 82},
    {"Delete", named(KeyName::deleteKey), store, 0, 83},
    {"F1", named(KeyName::f1), store, 0, 59},
    {"F10", named(KeyName::f10), store, 0, 68},
    {"F11", named(KeyName::f11), store, 0, 133},
    {"F12", named(KeyName::f12), store, 0, 134},
    {"Shift+F1", withShift(named(KeyName::f1)), store, 0, 84},
    {"Ctrl+F1", withCtrl(named(KeyName::f1)), store, 0, 94},
    {"Ctrl+Left", withCtrl(named(KeyName::left)), store, 0, 115},
    {"keypad 7 with Num Lock", named(KeyName::keypad7, '7'), store, '7', 71},
    {"keypad 7 without Num Lock is Home", named(KeyName::keypad7), store, 0, 71},
    {"keypad 2 without Num Lock is Down", named(KeyName::keypad2), store, 0, 80},
    {"keypad period without Num Lock is Delete", named(KeyName::keypadPeriod), store, 0, 83},
    {"keypad 5 without Num Lock has no code", named(KeyName::keypad5), none, 0, 0},
    {"keypad minus", named(KeyName::keypadMinus, '-'), store, '-', 74},
    {"o umlaut is its code page byte", printable(0, 0xF6), store, 148, 0},
    {"capital o umlaut", withShift(printable(0, 0xD6)), store, 153, 0},
    {"sharp s", printable(0, 0xDF), store, 225, 0},
    {"a character without a code page byte", printable(0, 0x20AC), none, 0, 0},
    {"a key of no layout character", printable('a', 0), none, 0, 0},
    {"Shift alone", named(KeyName::modifier), none, 0, 0},
    {"Scroll Lock alone", named(KeyName::scrollLock), none, 0, 0},
    {"Num Lock alone", named(KeyName::numLock), none, 0, 0},
    {"Ctrl+Break, which arrives as Pause", withCtrl(named(KeyName::pause)), stop, 0, 0},
    {"Ctrl+Scroll Lock", withCtrl(named(KeyName::scrollLock)), stop, 0, 0},
    {"Pause", named(KeyName::pause), suspend, 0, 0},
    {"Ctrl+Num Lock", withCtrl(named(KeyName::numLock)), suspend, 0, 0},
    {"Alt+Enter", withAlt(named(KeyName::enter, 13)), fullScreen, 0, 0},
    {"Alt+keypad Enter", withAlt(named(KeyName::keypadEnter, 13)), fullScreen, 0, 0},
    {"Ctrl+F11", withCtrl(named(KeyName::f11)), slower, 0, 0},
    {"Ctrl+F12", withCtrl(named(KeyName::f12)), quicker, 0, 0},
    {"Ctrl+Shift+F11", withShift(withCtrl(named(KeyName::f11))), slower, 0, 0},
    {"Ctrl+Shift+F12", withShift(withCtrl(named(KeyName::f12))), quicker, 0, 0},
    {"Shift+F11 keeps its code", withShift(named(KeyName::f11)), store, 0, 135},
    {"Alt+F12 keeps its code", withAlt(named(KeyName::f12)), store, 0, 140},
    {"Ctrl+Alt+F11 keeps the Alt code", withAlt(withCtrl(named(KeyName::f11))), store, 0, 139},
    {"Ctrl+F10", withCtrl(named(KeyName::f10)), picture, 0, 0},
    {"Ctrl+Shift+F10", withShift(withCtrl(named(KeyName::f10))), picture, 0, 0},
    {"Alt+F10 keeps its code", withAlt(named(KeyName::f10)), store, 0, 113},
    {"Ctrl+Alt+F10 keeps the Alt code", withAlt(withCtrl(named(KeyName::f10))), store, 0, 113},
};

TEST(KeyTranslation, GivesBiosCodesAndWindowActions) {
    for (const Case& c : cases) {
        const KeyEffect effect = translateKey(c.event);
        // Compares the expected effect, not the actual one: the row's value is a copy of `store`,
        // while a translated key carries its own codes and would not be equal.
        if (c.action == store) {
            const std::optional<KeyPress> key = storedKey(effect);
            // Ends the whole test at the first row that stores nothing, because the optional is
            // read next. The other checks let the loop go on.
            ASSERT_TRUE(key) << c.what;
            EXPECT_EQ(key->character, c.character) << c.what;
            EXPECT_EQ(key->scanCode, c.scanCode) << c.what;
        } else {
            EXPECT_TRUE(effect == c.action) << c.what;
        }
    }
}

TEST(KeyTranslation, EveryLetterHasItsScanCodeAndControlCode) {
    // The letters in the order of the three keyboard rows. Scan codes rise by one from key to key
    // within a row, so position and row give the code.
    const char* rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    // The scan codes of q, a and z, one for each row above.
    const int first[] = {16, 30, 44};
    for (int r = 0; r < 3; ++r) {
        // Runs up to the string's closing zero, as the rows differ in length.
        for (int i = 0; rows[r][i] != 0; ++i) {
            const char letter = rows[r][i];
            // For 't', the fifth letter of the first row, this is 16 + 4 = 20, the same as in the
            // table.
            const uint8_t scan = static_cast<uint8_t>(first[r] + i);
            // value() throws if the key was not stored, so a missing letter fails the test and is
            // not read as an empty key.
            const KeyPress plain = storedKey(translateKey(printable(letter, letter))).value();
            EXPECT_EQ(plain.scanCode, scan) << letter;
            const KeyPress control =
                storedKey(translateKey(withCtrl(printable(letter, letter)))).value();
            // Control codes follow the alphabet and not the keyboard: 'a' gives 1 and 'z' gives
            // 26.
            EXPECT_EQ(control.character, letter - 'a' + 1) << letter;
            const KeyPress alt =
                storedKey(translateKey(withAlt(printable(letter, letter)))).value();
            // With Alt the character is 0, so the scan code, unchanged for letters, is all that
            // identifies the key.
            EXPECT_EQ(alt.character, 0) << letter;
            EXPECT_EQ(alt.scanCode, scan) << letter;
        }
    }
}

} // namespace
