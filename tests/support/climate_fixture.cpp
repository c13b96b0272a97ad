// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "climate_fixture.h"

#include "console/numbers.h"
#include "console/scripted_keys.h"
#include "console/text_console.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// Sets up consoles and climate states for tests, and steps a 24-bit linear congruential generator
// forwards and backwards so that tests can choose or count its draws. climateFixture gives a
// graphics screen with only the map scale set, while julyMap goes through prepareRun and
// startDisplayLoop with scripted answers.
constexpr uint32_t multiplier = 16598013;
constexpr uint32_t increment = 12820163;
constexpr uint32_t modulusMask = 0xFFFFFF;

// The multiplier's inverse modulo 2^24, by Newton's iteration.
constexpr uint32_t inverseMultiplier() {
    uint32_t inverse = multiplier;
    for (int i = 0; i < 5; ++i) {
        // An odd number is its own inverse modulo 8, and each step doubles the correct low bits:
        // 3, 6, 12, 24 and on past the 32 bits of the type.
        inverse *= 2 - multiplier * inverse;
    }
    return inverse & modulusMask;
}

// Maps a state to 1 to 100: 8388608 is half the range and gives 51.
int drawnPosition(uint32_t state) {
    return static_cast<int>(std::floor(static_cast<double>(state) / 16777216.0 * 100)) + 1;
}

} // namespace

ClimateFixture climateFixture(float mapScale) {
    ClimateFixture fixture{std::make_unique<Console>(), std::make_unique<ClimateState>()};
    fixture.console->services = stillServices(0);
    setGraphicsScreen(*fixture.console);
    fixture.state->parameters.mapScale = mapScale;
    return fixture;
}

uint32_t nextRandomState(uint32_t state) {
    return (state * multiplier + increment) & modulusMask;
}

// The subtraction may wrap below zero, which is harmless because 2^32 is a multiple of 2^24 and
// the mask drops the rest.
uint32_t previousRandomState(uint32_t state) {
    return ((state - increment) * inverseMultiplier()) & modulusMask;
}

// Equal states are 0 draws apart; -1 means that `to` was not met within `limit` draws.
long drawsBetween(uint32_t from, uint32_t to, long limit) {
    uint32_t state = from;
    for (long draws = 0; draws <= limit; ++draws) {
        if (state == to) {
            return draws;
        }
        state = nextRandomState(state);
    }
    return -1;
}

uint32_t randomStateForPick(int column, int row) {
    // Walk the states whose draw gives the column until the following draw gives the row.
    const auto start = static_cast<uint32_t>((column - 1) * 16777216.0 / 100);
    // The start is rounded down, so it may still belong to the column before: for column 2 it is
    // 167772, which draws 1 and is passed over.
    for (uint32_t first = start; first <= modulusMask; ++first) {
        if (drawnPosition(first) == column && drawnPosition(nextRandomState(first)) == row) {
            // One step back, so that the caller's next draw gives the column and the one after it
            // the row.
            return previousRandomState(first);
        }
    }
    return 0;
}

int countMarks(const ClimateState& state) {
    int marks = 0;
    // Cells are numbered from 1, so index 0 is not counted.
    for (int cell = 1; cell <= gridCells; ++cell) {
        marks += state.visitedGrid.cells[cell] == 1;
    }
    return marks;
}

namespace {
// An answer as typed at a question.
std::string typedAnswer(float value) {
    char text[32];
    // "%g" drops trailing zeros and the "\r" is the Enter key, so 2.5 becomes "2.5\r".
    std::snprintf(text, sizeof text, "%g\r", static_cast<double>(value));
    return text;
}
} // namespace

// The answers are typed in a fixed order, so they must follow the order in which prepareRun asks
// its questions. The key script has to be in place before that call.
ClimateFixture julyMap(float mapScale, float mapMode, float lines, float dots) {
    constexpr uint32_t noon = 43200000;
    ClimateFixture f{std::make_unique<Console>(), std::make_unique<ClimateState>()};
    f.console->services = stillServices(noon);
    setClockBase(*f.console, 0, noon);
    ScriptedKeys answers{"7\r" + typedAnswer(mapMode) + typedAnswer(lines) + typedAnswer(dots) +
                         typedAnswer(mapScale)};
    f.console->services.waitForKey = typeWhenAsked(*f.console, answers);
    prepareRun(*f.console, *f.state);
    f.console->services.waitForKey = [] {}; // the script ends here
    startDisplayLoop(*f.console, *f.state);
    return f;
}
