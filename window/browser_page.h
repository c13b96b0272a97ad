// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The web page around the browser build (web/index.js): what the program asks of it.

#include "console/screen_page.h"

#include <array>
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
// The land code the page was opened with (#land=CODE), empty without one.
std::string pageLandCode();
// The page's land code could not be read: the page says why, above the screen, and lets keys
// through again for a plain visit.
void showBadLandCode(const std::string& why);
// Replaying a land: the page keeps its keys from the program until the replay has typed the
// last of the code's; `done` when it has.
void showReplay(bool done);
// The code of the land as it stands, `complete` once the fifth answer is in: the page's "Link
// to this map" and "Save picture" use it.
void showLandCode(const std::string& code, bool complete);
// The palette of the screen, which the page's saved pictures carry.
void showPagePalette(const std::array<Rgb, 16>& palette);
// The page's "Save picture": the canvas as it stands, downloaded as climate-map-CODE.png.
void savePagePicture();
// Lines of the screen's text (frontend/screen_text.h), one a line, for the page's live region.
void sayOnPage(const std::string& lines);
// Whether the page's reader asked for less motion (prefers-reduced-motion).
bool pagePrefersReducedMotion();
// The program has ended: the page says so, and offers to start it again.
void showProgramEnded();
// The program could not start: the page says so, with the reason.
void showStartFailure(const char* reason);
