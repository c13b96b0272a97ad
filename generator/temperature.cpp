#include "temperature.h"
// Placeholder: lands with the maps work.
void deriveTemperatures(Console&, ClimateState&) {}
