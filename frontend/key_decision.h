// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the front end does with a key press, decided apart from doing it: a pure function of
// the press and of what the window shows, so the rules can be read and tested as a table.

#include "key_translation.h"

enum class KeyEffect : uint8_t {
    none,             // nothing happens (a modifier alone, a key the error box ignores)
    stop,             // as closing the window
    toggleFullScreen, // into full screen or back
    slowPace,         // the machine's pace one step slower
    quickenPace,      // one step quicker
    savePicture,      // the screen as it stands, saved as a picture; nothing else changes
    answerYes,        // the error box's Yes
    answerNo,         // the error box's No
    endPause,         // the press that ends a pause; it is not a key for the program
    suspend,          // pause the logic at its next step end
    store,            // put `key` into the key queue
};

struct KeyDecision {
    KeyEffect effect = KeyEffect::none;
    KeyPress key{0, 0}; // for store
};

// `boxShown`: an error box waits for its answer; `suspended`: the logic is paused.
KeyDecision decideKey(const KeyEvent& event, bool boxShown, bool suspended);
