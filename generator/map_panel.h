// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What both maps share: the statistics panel at the right of the screen and the filled box
// that paints one cell.

#include "climate_state.h"

// Prints the panel with the extremes as they stand, then folds in the given cell.
void showAndUpdateExtremes(Console& console, ClimateState& state, float cellIndex);
// Whether panel row `index` (0..7: rows 2, 3, 4, 5, 13, 14, 15, 16) must be printed to show
// `value`: it is left out while it shows that value and nothing has written on its text row
// since.
bool panelRowDue(const Console& console, int index, float value);
// The filled box of one cell: P + 1 pixels square at pitch P = 4 x mapScale.
void drawCellBox(Console& console, const ClimateState& state, float column, float row,
                 float cellColour);
