// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The land code: a short text that names a run's land, the same in every front end and in the
// snapshot tool. A run's land and its reveal are fixed by two things only: the clock reading
// the random generator was seeded from, and the keys typed at the five questions. The format
// is in docs/land-code.md.

#include "console/land_log.h"

#include <cstdint>
#include <string>
#include <string_view>

// The clock reads in ticks of 1/18.2 s since local midnight: 0 at midnight, 1572480 (86400 s)
// in the last 27 ms before the next one.
constexpr uint32_t lastClockTick = 1572480;
// The keyword of the PNG text that carries a picture's land code.
constexpr const char* landCodeKeyword = "land-code";
// The most keys a code carries.
constexpr size_t landCodeKeys = landLogKeys;

struct LandRun {
    uint32_t clockTick = 0; // 0..lastClockTick
    std::string keys;       // character codes as the questions read them; Enter (13) ends an answer
};

// The code of a run. Keys that no question accepts change nothing and are left out, and so is
// everything after the fifth Enter; a run with fewer than five Enters gives the code of the
// questions answered so far. A run with more than landCodeKeys keys gives a code that
// decodeLand refuses.
std::string encodeLand(const LandRun& run);

struct LandDecoding {
    bool ok = false;
    LandRun run;       // when ok
    std::string error; // when not: what is wrong with the code, for the user
};
LandDecoding decodeLand(std::string_view code);

// The tick the clock shows at so many milliseconds since midnight (0..86400000).
uint32_t clockTickAt(uint32_t millisecondsSinceMidnight);
// The first millisecond since midnight (0..86399999) at which the clock shows the tick.
uint32_t firstMillisecondOfTick(uint32_t tick);
// The tick of a reading of the clock (clockSeconds).
uint32_t clockTickOf(float reading);

// Whether a question can take the key: a character some answer may hold, or Enter, Backspace,
// Tab or Ctrl+G. Every other key is refused or ignored by every question.
bool isQuestionKey(uint8_t key);
// How many answers the keys give: their Enters, at most five.
int answersIn(std::string_view keys);

// The run the log shows so far, when the generator has been seeded; `keysLost` in the notes
// means the keys cannot all be told.
struct LandSoFar {
    bool known = false;
    LandRun run;
    std::string why; // when not known
};
LandSoFar landSoFar(const LandLog& log);
