// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The machine the logic runs on: one record holding the screen page, the key queue, the
// requests the window makes of the logic, its pace, the number services' state and the
// platform.
// Tests build as many independent consoles as they like.

#include "control.h"
#include "keys.h"
#include "number_text.h"
#include "pace.h"
#include "platform.h"
#include "screen_page.h"

#include <cstdint>

struct NumberState {
    uint32_t randomState = 0x50000;
    uint32_t clockBaseTicks = 0;
    uint32_t clockBaseMs = 0;
    int32_t pendingError = 0;
    // On while readNumber waits for and takes the keys of an answer: what a front end that
    // tells the screen as text needs to know.
    bool readingNumber = false;
};

struct Console {
    ScreenPage page;
    KeyQueue keys;
    ControlFlags control;
    Pace pace;
    NumberState numbers;
    NumberTextMemo numberTexts;
    Platform platform;
};
