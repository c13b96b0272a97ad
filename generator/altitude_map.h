#pragma once
// The altitude map, swept row by row in one pass.

#include "climate_state.h"

void sweepAltitudeMap(Console& console, ClimateState& state);
int altitudeColour(float altitude);
