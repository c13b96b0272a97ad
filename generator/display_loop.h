#pragma once
// The endless display loop: one key a pass, then one temperature reveal step or one altitude
// sweep; the statistics panel and the cell box both maps share.

#include "climate_state.h"

// The clear and the starting extremes that precede the first pass.
void startDisplayLoop(Console& console, ClimateState& state);
// One pass of the loop: pollMapKey, then the step of the selected map.
void runDisplayPass(Console& console, ClimateState& state);
// startDisplayLoop, then passes for ever.
[[noreturn]] void runDisplayLoop(Console& console, ClimateState& state);

void pollMapKey(Console& console, ClimateState& state);
// Prints the panel with the extremes as they stand, then folds in the given cell.
void showAndUpdateExtremes(Console& console, ClimateState& state, float cellIndex);
// The filled box of one cell: P + 1 pixels square at pitch P = 4 x mapScale.
void drawCellBox(Console& console, const ClimateState& state, float column, float row,
                 float cellColour);
