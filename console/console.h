// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The machine the logic runs on: one record holding the screen page, the key queue, the
// flags the window's requests and the logic's answers share, the pace's schedule, the number
// services' state, the notes of what fixes the land and the machine's services that its front
// end provides.
// Tests build as many independent consoles as they like.

#include "control.h"
#include "keys.h"
#include "land_log.h"
#include "machine_services.h"
#include "number_text.h"
#include "pace.h"
#include "screen_page.h"

#include <cstdint>

struct NumberState {
    uint32_t randomState = 0x50000;
    uint32_t clockBaseTicks = 0;
    uint32_t clockBaseMs = 0;
    bool clockHeld = false; // the clock stands at clockBaseMs (holdClock)
    int32_t pendingError = 0;
    // On while readNumber waits for and takes the keys of an answer: what a front end that
    // tells the screen as text needs to know.
    bool readingNumber = false;
};

struct Console {
    ScreenPage page;
    KeyQueue keys;
    // The flags the window's requests and the logic's answers share; the logic answers through
    // `answers`, the window asks through a ControlRequests of its own.
    ControlFlags flags;
    ControlAnswers answers{flags};
    PaceSchedule pace; // the logic's schedule; the window sets the pace through its requests
    NumberState numbers;
    NumberTextMemo numberTexts;
    LandLog land;
    MachineServices services;
};
