// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Benchmarks of the console services the map calls most (printing, boxes, number entry checks)
// and of the number entry's answer to a refused key.

#include "console/drawing.h"
#include "console/number_entry.h"
#include "console/number_prompt.h"
#include "console/text_console.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

namespace {

std::unique_ptr<Console> graphicsConsole() {
    auto console = std::make_unique<Console>();
    console->services = stillServices(0);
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
        benchmark::DoNotOptimize(console->page.shared.pixels[0]);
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

// One key refused by readNumber, or one Tab (each of its blanks refused), with the entry
// already typed; the prompt stands where the dialogue's first or last question leaves it.
// Every benchmark iteration is one key taken from the queue.
void typeIntoEntry(benchmark::State& run, int promptColumn, std::string_view typed, char key) {
    auto console = graphicsConsole();
    setTextCursor(*console, 5, promptColumn);
    size_t next = 0;
    console->services.waitForKey = [&] {
        char stored = '\r';
        if (next < typed.size()) {
            stored = typed[next++];
        } else if (run.KeepRunning()) {
            stored = key;
        }
        storeKey(console->keys, KeyPress{static_cast<uint8_t>(stored), 0});
    };
    benchmark::DoNotOptimize(readNumber(*console));
}

void refusedKeyShortEntry(benchmark::State& run) {
    typeIntoEntry(run, 11, "7", '+');
}
BENCHMARK(refusedKeyShortEntry);

// 45 characters from column 58: the entry wraps onto the next row.
void refusedKeyWrappedEntry(benchmark::State& run) {
    typeIntoEntry(run, 58, "-.0000000000000000000000000000000000001234567", '+');
}
BENCHMARK(refusedKeyWrappedEntry);

void tabKeyShortEntry(benchmark::State& run) {
    typeIntoEntry(run, 11, "7", '\t');
}
BENCHMARK(tabKeyShortEntry);

} // namespace
