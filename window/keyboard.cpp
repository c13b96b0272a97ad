// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "keyboard.h"

#include "host.h"

namespace {

// Turns SDL's key reports into KeyEvents and keeps the repeat of one held key. A report is first
// put into common terms by the host's normalKeysym, then named; startRepeat judges a key by that
// same description. The repeat runs on SDL_GetTicks, read at the press and at each count of due
// repeats.
KeyName keyName(SDLKey sym) {
    switch (sym) {
    case SDLK_RETURN:
        return KeyName::enter;
    case SDLK_KP_ENTER:
        return KeyName::keypadEnter;
    case SDLK_BACKSPACE:
        return KeyName::backspace;
    case SDLK_TAB:
        return KeyName::tab;
    case SDLK_ESCAPE:
        return KeyName::escape;
    case SDLK_INSERT:
        return KeyName::insert;
    case SDLK_DELETE:
        return KeyName::deleteKey;
    case SDLK_HOME:
        return KeyName::home;
    case SDLK_END:
        return KeyName::end;
    case SDLK_PAGEUP:
        return KeyName::pageUp;
    case SDLK_PAGEDOWN:
        return KeyName::pageDown;
    case SDLK_UP:
        return KeyName::up;
    case SDLK_DOWN:
        return KeyName::down;
    case SDLK_LEFT:
        return KeyName::left;
    case SDLK_RIGHT:
        return KeyName::right;
    case SDLK_KP_PERIOD:
        return KeyName::keypadPeriod;
    case SDLK_KP_DIVIDE:
        return KeyName::keypadDivide;
    case SDLK_KP_MULTIPLY:
        return KeyName::keypadMultiply;
    case SDLK_KP_MINUS:
        return KeyName::keypadMinus;
    case SDLK_KP_PLUS:
        return KeyName::keypadPlus;
    case SDLK_PAUSE:
    // Break shares Pause's name; describeKey sets ctrl for it, which keeps the two apart.
    case SDLK_BREAK:
        return KeyName::pause;
    case SDLK_SCROLLOCK:
        return KeyName::scrollLock;
    case SDLK_NUMLOCK:
        return KeyName::numLock;
    case SDLK_CAPSLOCK:
    case SDLK_RSHIFT:
    case SDLK_LSHIFT:
    case SDLK_RCTRL:
    case SDLK_LCTRL:
    case SDLK_RALT:
    case SDLK_LALT:
    case SDLK_RMETA:
    case SDLK_LMETA:
    case SDLK_MODE:
    case SDLK_COMPOSE:
        return KeyName::modifier;
    default:
        break;
    }
    if (sym >= SDLK_F1 && sym <= SDLK_F12) {
        // Needs f1 to f12 to stand in a row in KeyName: F3 is SDLK_F1 + 2 and so becomes f1 + 2.
        return static_cast<KeyName>(static_cast<int>(KeyName::f1) + (sym - SDLK_F1));
    }
    // One by one: the browser's layer does not number the keypad digits in a row.
    static constexpr SDLKey keypadDigits[] = {SDLK_KP0, SDLK_KP1, SDLK_KP2, SDLK_KP3, SDLK_KP4,
                                              SDLK_KP5, SDLK_KP6, SDLK_KP7, SDLK_KP8, SDLK_KP9};
    for (int digit = 0; digit < 10; ++digit) {
        if (sym == keypadDigits[digit]) {
            return static_cast<KeyName>(static_cast<int>(KeyName::keypad0) + digit);
        }
    }
    if (sym >= SDLK_SPACE && sym < SDLK_DELETE) {
        return KeyName::printable;
    }
    // Super and the world keys, where this system's SDL has them.
    return systemKeyName(sym).value_or(KeyName::other);
}

} // namespace

KeyEvent describeKey(const SDL_keysym& reported) {
    const SDL_keysym keysym = normalKeysym(reported);
    KeyEvent key;
    key.name = keyName(keysym.sym);
    // World keys are printable too but lie above SDLK_DELETE, outside ASCII, so they leave base
    // unset.
    if (key.name == KeyName::printable && keysym.sym < SDLK_DELETE) {
        key.base = static_cast<char>(keysym.sym); // the 1.2 key symbols of this block are ASCII
    }
    key.character = keysym.unicode;
    key.shift = (keysym.mod & KMOD_SHIFT) != 0;
    key.ctrl = (keysym.mod & KMOD_CTRL) != 0 || keysym.sym == SDLK_BREAK;
    key.leftAlt = (keysym.mod & KMOD_LALT) != 0;
    // AltGr arrives as Mode on some layouts and counts as the right Alt.
    key.rightAlt = (keysym.mod & (KMOD_RALT | KMOD_MODE)) != 0;
    return key;
}

void startRepeat(Keyboard& keyboard, const SDL_keysym& keysym) {
    const KeyEvent key = describeKey(keysym);
    // A modifier leaves the repeat as it is: Shift pressed while A is held does not stop A.
    if (key.name == KeyName::modifier) {
        return;
    }
    // Kept as passed in, since describeKey normalises only its own copy; a release must be given
    // in the same terms to match.
    keyboard.repeatKey = keysym;
    startRepeatTimer(keyboard.repeat, SDL_GetTicks());
    // Set after the timer starts, so this has the last word. A key that stores nothing has still
    // replaced the earlier one, whose repeat ends here.
    keyboard.repeat.active = storedKey(translateKey(key)).has_value();
}

void stopRepeat(Keyboard& keyboard, SDLKey released) {
    // Only the latest key's release counts: with A down, B down, A up, B goes on repeating.
    if (keyboard.repeatKey.sym == released) {
        keyboard.repeat.active = false;
    }
}

void stopRepeat(Keyboard& keyboard) {
    keyboard.repeat.active = false;
}

int dueRepeats(Keyboard& keyboard) {
    return takeDueRepeats(keyboard.repeat, SDL_GetTicks());
}
