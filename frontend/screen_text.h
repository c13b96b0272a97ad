// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The screen as text, for whoever cannot see it: what the console printed and the page still
// shows, read from what the console knows its character cells show, never from pixels. The
// browser's page speaks it in a polite live region: each question as it is asked, the answer as
// it is typed and once it is accepted, then the screen's text (the panel and the status line)
// at most every few seconds, and at once when the program is paused.

#include "console/screen_page.h"

#include <array>
#include <string>
#include <vector>

// Row `row` (1 to 30) as text: each cell known to show a printable character gives it, every
// other cell (a map box, an inverted input cursor, a cleared cell) a blank; blanks at the end
// are dropped.
std::string shownRowText(const ScreenPage& page, int row);

// How often the screen's text is told while the map runs.
constexpr double screenReportMilliseconds = 5000;

// What has been said so far.
struct ScreenSpeech {
    std::array<std::string, textRows> said{}; // each row as it stood when last told
    int entryRow = 0;                         // the row of the answer being typed, or 0
    double nextReportMs = 0;                  // no report of the screen before then
    bool pauseTold = false;                   // the screen was told for this pause
};

// The moment at which the screen is looked at.
struct SpeechMoment {
    bool answering; // the logic waits for a typed answer
    bool paused;    // the logic is suspended
    double nowMs;   // a steady clock
};

// What to say about the page now, one text a line; empty when there is nothing new.
std::vector<std::string> nextSpeech(ScreenSpeech& speech, const ScreenPage& page,
                                    const SpeechMoment& moment);
