// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "startup.h"

#include "console/number_prompt.h"
#include "console/text_console.h"

namespace {

// Brings the state from blank to ready for the terrain. One table pairs each prompt with the field
// its answer fills, so a single loop asks them all in table order; another turns the month's
// answer into a base temperature.
constexpr float monthTable[12] = {50, 54, 61, 70, 81, 89, 95, 98, 90, 81, 70, 60};

struct Question {
    const char* text;
    float MapParameters::*answer;
};

constexpr Question questions[5] = {
    {" Month -", &MapParameters::month},
    {" Map =", &MapParameters::mapMode},
    {" 32 Line =", &MapParameters::freezeLine},
    {" Mt Dots =", &MapParameters::mountainDots},
    {" Map Size (1-Large 2-Medium 4-Small 5-Tiny 10-V.Tiny) =", &MapParameters::mapScale},
};

} // namespace

// Only an exact whole month from 1 to 12 matches: 7 gives 95, while 0, 13 or 6.5 leaves the base
// at 0.
float monthBaseTemperature(float month) {
    float base = 0;
    for (int m = 1; m <= 12; ++m) {
        if (month == static_cast<float>(m)) {
            base = monthTable[m - 1];
        }
    }
    return base;
}

void runStartupDialogue(Console& console, ClimateState& state) {
    // Everything starts at zero, whatever the record held before.
    state.altitudeGrid.cells.fill(0);
    state.temperatureGrid.cells.fill(0);
    state.visitedGrid.cells.fill(0);
    state.parameters = MapParameters{};
    state.baseTemperature = 0;
    state.extremes = Extremes{};
    state.cellIndex = 0;
    state.column = 0;
    state.row = 0;
    state.cellColour = 0;
    state.visitedCount = 0;
    state.markedCells = 0;

    seedRandom(console, static_cast<double>(clockSeconds(console)));
    stepEnd(console, 1101);
    setGraphicsScreen(console);
    stepEnd(console, 1102);

    int position = 1110;
    for (const Question& question : questions) {
        printText(console, question.text, false);
        stepEnd(console, position);
        printText(console, "? ", false);
        stepEnd(console, position + 1);
        state.parameters.*question.answer = readNumber(console);
        stepEnd(console, position + 2);
        // Tested before the next prompt, so a stop requested during one question keeps the rest
        // from being asked.
        if (console.answers.stopRequested()) {
            stopProgram();
        }
        stepEnd(console, position + 3);
        // Each question takes four positions, so the fifth runs from 1126 to 1129, just below the
        // 1130 that follows the loop.
        position += 4;
    }

    MapParameters& parameters = state.parameters;
    // The altitude sweep divides 100 by the scale: 1 gives 100 rows of 100, exactly the grid's
    // 10000 cells, and 0 would divide by zero.
    if (parameters.mapScale < 1) {
        parameters.mapScale = 1;
    }
    stepEnd(console, 1130);
    if (parameters.mapScale > 10) {
        parameters.mapScale = 10;
    }
    stepEnd(console, 1131);
    state.baseTemperature = monthBaseTemperature(parameters.month);
    stepEnd(console, 1132);
}
