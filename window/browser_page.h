// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The web page around the browser build (web/index.js): what the program asks of it.

#include <string>

// Suspends the program for `milliseconds`, or with 0 for a turn of the browser's: the page ends
// the wait, on the browser's throttled timers while it is hidden.
void waitForPageTurn(unsigned milliseconds);

// Full screen through the page's Fullscreen API: into it, or back when already there. The
// browser grants it only shortly after a key press or a click.
void togglePageFullScreen();
bool pageIsFullScreen();
// The machine's pace, as the page shows it beside its Slower and Faster buttons.
void showPagePace(const std::string& text);
// Lines of the screen's text (frontend/screen_text.h), one a line, for the page's live region.
void sayOnPage(const std::string& lines);
// Whether the page's reader asked for less motion (prefers-reduced-motion).
bool pagePrefersReducedMotion();
// The program has ended: the page says so, and offers to start it again.
void showProgramEnded();
// The program could not start: the page says so, with the reason.
void showStartFailure(const char* reason);
