// climate-map: the window on the main thread, the climate map's logic on a thread of its own.

#include "window/program.h"
#include "generator/climate_program.h"

int main() {
    return runWindowProgram([](Console& console) { runClimateProgram(console); });
}
