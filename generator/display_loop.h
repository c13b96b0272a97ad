#pragma once
// The endless display loop: one key a pass, then one temperature reveal step or one altitude
// sweep.

#include "climate_state.h"

// The clear and the starting extremes that precede the first pass.
void startDisplayLoop(Console& console, ClimateState& state);
// One pass of the loop: pollMapKey, then the step of the selected map.
void runDisplayPass(Console& console, ClimateState& state);
// startDisplayLoop, then passes for ever.
[[noreturn]] void runDisplayLoop(Console& console, ClimateState& state);

void pollMapKey(Console& console, ClimateState& state);
