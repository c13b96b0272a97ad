#pragma once
// The program's one routine: the dialogue, the terrain, the temperatures and the display loop.

#include "console/console.h"

// Runs until a stop unwinds it.
[[noreturn]] void runClimateProgram(Console& console);
