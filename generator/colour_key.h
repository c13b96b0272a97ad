// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The colour key: every band of both maps as a box of its colour beside the whole numbers it
// holds, printed in the program's own font from the tables the maps use.

#include "console/console.h"

// The key fills this area from the top left of the graphics screen.
constexpr int colourKeyWidth = 41 * 8;
constexpr int colourKeyHeight = 17 * 16;

// Draws the key on the console's graphics screen, which it expects cleared.
void drawColourKey(Console& console);
