// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// Benchmarks of the map's passes: a reveal step, a whole sweep, the panel.

#include "console/numbers.h"
#include "console/scripted_keys.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"
#include "generator/map_panel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

struct Map {
    std::unique_ptr<Console> console = std::make_unique<Console>();
    std::unique_ptr<ClimateState> state = std::make_unique<ClimateState>();
};

// July at scale 1 with marks and outlines, at noon, ready for its first pass.
Map startedMap(const char* mapAnswer) {
    constexpr uint32_t noon = 43200000;
    Map map;
    map.console->services = stillServices(noon);
    setClockBase(*map.console, 0, noon);
    ScriptedKeys answers{std::string("7\r") + mapAnswer + "\r1\r1\r1\r"};
    map.console->services.waitForKey = typeWhenAsked(*map.console, answers);
    prepareRun(*map.console, *map.state);
    map.console->services.waitForKey = [] {};
    startDisplayLoop(*map.console, *map.state);
    return map;
}

// One temperature reveal pass, averaged over whole reveals (a reveal is 10000 passes, and the
// picks grow slower as fewer cells are left).
void temperatureRevealPass(benchmark::State& run) {
    Map map = startedMap("0");
    for (auto _ : run) {
        runDisplayPass(*map.console, *map.state);
    }
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(temperatureRevealPass)->Iterations(20000);

// One whole altitude sweep at scale 1: 10000 cells.
void altitudeSweep(benchmark::State& run) {
    Map map = startedMap("1");
    for (auto _ : run) {
        runDisplayPass(*map.console, *map.state);
    }
    run.SetItemsProcessed(run.iterations() * 10000);
}
BENCHMARK(altitudeSweep)->Unit(benchmark::kMillisecond);

// The eight panel rows and the fold of one cell, as every drawn cell does.
void panelPrint(benchmark::State& run) {
    Map map = startedMap("0");
    float cell = 1;
    for (auto _ : run) {
        showAndUpdateExtremes(*map.console, *map.state, cell);
        cell = cell == 10000 ? 1 : cell + 1;
    }
}
BENCHMARK(panelPrint);

} // namespace
