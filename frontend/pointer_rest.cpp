// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "pointer_rest.h"

#include <cstdlib>

// Compares the pointer with the first place seen, which never shifts, so slow drift adds up to a
// move.
bool pointerMovedOff(PointerRest& rest, ScreenPoint now) {
    if (!rest.at) {
        rest.at = now;
        return false;
    }
    return std::abs(now.x - rest.at->x) > mouseJoltPixels ||
           std::abs(now.y - rest.at->y) > mouseJoltPixels;
}
