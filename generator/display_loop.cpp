#include "display_loop.h"
#include "console/text_console.h"
// Placeholder: lands with the maps work.
void startDisplayLoop(Console& console, ClimateState&) { clearScreen(console); }
void runDisplayPass(Console& console, ClimateState& state) { pollMapKey(console, state); }
void runDisplayLoop(Console& console, ClimateState& state) {
    startDisplayLoop(console, state);
    for (;;) {
        runDisplayPass(console, state);
        stepEnd(console, 1400);
    }
}
void pollMapKey(Console& console, ClimateState&) { readKey(console); }
void showAndUpdateExtremes(Console&, ClimateState&, float) {}
void drawCellBox(Console&, const ClimateState&, float, float, float) {}
