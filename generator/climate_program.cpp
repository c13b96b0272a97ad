#include "climate_program.h"

#include "display_loop.h"
#include "startup.h"
#include "temperature.h"
#include "terrain.h"

#include <memory>

void runClimateProgram(Console& console) {
    const auto state = std::make_unique<ClimateState>();
    runStartupDialogue(console, *state);
    generateTerrain(console, *state);
    deriveTemperatures(console, *state);
    runDisplayLoop(console, *state);
}
