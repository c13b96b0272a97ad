// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the front end does with a key press, decided apart from doing it: a pure function of
// the press and of what the window shows, so the rules can be read and tested as a table.

#include "key_translation.h"

// `boxShown`: an error box waits for its answer; `suspended`: the logic is paused.
KeyEffect decideKey(const KeyEvent& event, bool boxShown, bool suspended);
