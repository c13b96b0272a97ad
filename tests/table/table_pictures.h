// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window's pictures as the in-process scenarios compare them: with climate-snapshot's
// pages pixel for pixel, bar the input cursor, by their box centres, and the text they show.

#include "generator/climate_state.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Three bytes a pixel, row by row.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// What differs in columns x0..x1-1 of rows y0..y1-1 (how many pixels, the first), or nothing.
std::optional<std::string> differenceIn(const Picture& shown, const Picture& expected, int x0,
                                        int y0, int x1, int y1);
std::optional<std::string> difference(const Picture& shown, const Picture& expected);
// What differs unless it is exactly one 8x16 character cell, which `shown` has inverted: the
// waiting input cursor.
std::optional<std::string> differenceBarCursor(const Picture& shown, const Picture& expected);
// The text in `length` cells from (row, column), read as white on black; '?' for a cell
// that shows no character.
std::string textIn(const Picture& picture, int row, int column, int length);
// The first box centre of the temperature map at `scale` that differs, among those on the
// screen outside the panel and the status line.
std::optional<std::string> centresDiffer(const Picture& shown, const Picture& expected, int scale);
// The altitude sweep's status line from column 2 for a cell: its number, temperature and
// altitude as the grids hold them, in print zones.
std::string sweepStatus(const ClimateState& state, int cell);
