// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// A screen saver that a moved mouse ends watches the pointer where the screen has it, not
// where the window reports it: the saver's own window moves and grows under a resting pointer
// as it opens and goes full screen, and that, however late it is reported, is no move.

#include <optional>

// The pointer on the screen, in the screen's pixels, wherever any window stands.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// Further than this a mouse has been moved by a hand, not by a jolt of the desk.
constexpr int mouseJoltPixels = 4;

// Where the pointer came to rest: the first place seen.
struct PointerRest {
    std::optional<ScreenPoint> at;
};

// Takes the pointer at `now`: true when it has gone further than a jolt from where it rests.
bool pointerMovedOff(PointerRest& rest, ScreenPoint now);
