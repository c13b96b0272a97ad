// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What both maps share: the statistics panel at the right of the screen and the filled box
// that paints one cell.

#include "climate_state.h"

// Prints the panel with the extremes as they stand, then folds in the given cell.
void showAndUpdateExtremes(Console& console, ClimateState& state, float cellIndex);
// The filled box of one cell: P + 1 pixels square at pitch P = 4 x mapScale.
void drawCellBox(Console& console, const ClimateState& state, float column, float row,
                 float cellColour);
