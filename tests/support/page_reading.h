// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Helpers for tests that look at a screen page: what text stands in a row of character cells.

#include "console/screen_page.h"

#include <string>

// The characters in `length` cells from (row, column) on, each read back by matching the cell
// against the font's glyphs drawn in `foreground` on `background`; '?' where no glyph matches.
std::string textAt(const ScreenPage& page, int row, int column, int length, uint8_t foreground = 15,
                   uint8_t background = 0);
