// Benchmarks of the console services the map calls most: printing, boxes, number entry checks.

#include "console/drawing.h"
#include "console/number_entry.h"
#include "console/text_console.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<Console> graphicsConsole() {
    auto console = std::make_unique<Console>();
    console->platform = stillPlatform(0);
    setGraphicsScreen(*console);
    return console;
}

// One character cell, alternating two glyphs so every store changes the page.
void paintOneCharacterCell(benchmark::State& run) {
    auto console = graphicsConsole();
    uint8_t character = 'A';
    for (auto _ : run) {
        paintCharacter(console->page, 10, 40, character);
        character ^= 'A' ^ 'B';
        benchmark::DoNotOptimize(console->page.pixels[0]);
    }
}
BENCHMARK(paintOneCharacterCell);

// The cell box of the temperature map at scale 1: 5x5 pixels, alternating colours.
void fillCellBox(benchmark::State& run) {
    auto console = graphicsConsole();
    int32_t colour = 4;
    for (auto _ : run) {
        fillBox(*console, 205, 205, 209, 209, colour);
        colour ^= 4 ^ 12;
    }
}
BENCHMARK(fillCellBox);

void checkTwelveCharacterEntry(benchmark::State& run) {
    for (auto _ : run) {
        benchmark::DoNotOptimize(checkEntry("-1234.567E-8"));
    }
}
BENCHMARK(checkTwelveCharacterEntry);

} // namespace
