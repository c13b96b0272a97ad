// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "generator/altitude_map.h"

#include "generator/display_loop.h"
#include "generator/temperature.h"
#include "generator/terrain.h"

#include "console/text_console.h"
#include "support/climate_fixture.h"
#include "support/page_reading.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

ClimateFixture julySweep(float mapScale) {
    return julyMap(mapScale, 1);
}

std::vector<uint8_t> mapPixels(const ScreenPage& page, int last) {
    std::vector<uint8_t> pixels;
    for (int y = 0; y <= last; ++y) {
        for (int x = 0; x <= last; ++x) {
            pixels.push_back(pagePixel(page, x, y));
        }
    }
    return pixels;
}

TEST(AltitudeColour, TakesTheLastOfTheSevenBandsThatHolds) {
    const struct {
        float altitude;
        int colour;
    } cases[] = {{116999, 15}, {9000, 15}, {8999, 7},  {7000, 7},  {6999, 8},    {5000, 8},
                 {4999, 6},    {3000, 6},  {2999, 14}, {1000, 14}, {999, 10},    {250, 10},
                 {249, 2},     {0, 2},     {-1, 2},    {-6000, 2}, {8999.5f, 7}, {249.5f, 2}};
    for (const auto& c : cases) {
        EXPECT_EQ(altitudeColour(c.altitude), c.colour) << c.altitude;
    }
    EXPECT_EQ(altitudeColour(std::numeric_limits<float>::quiet_NaN()), -1);
}

TEST(SweepAltitudeMap, PaintsEveryCellInOrderAtScaleOne) {
    auto f = julySweep(1);
    sweepAltitudeMap(*f.console, *f.state);
    const ClimateState& state = *f.state;
    for (int row = 1; row <= 100; ++row) {
        for (int column = 1; column <= 100; ++column) {
            const int cell = (row - 1) * 100 + column;
            const int colour = altitudeColour(state.altitudeGrid.cells[cell]);
            // The box's own pixels are those the next column's and row's boxes leave it.
            for (int dy = 0; dy < 4; ++dy) {
                for (int dx = 0; dx < 4; ++dx) {
                    ASSERT_EQ(pagePixel(f.console->page, 4 * column + 5 + dx, 4 * row + 5 + dy),
                              colour)
                        << "cell " << cell;
                }
            }
        }
    }
    EXPECT_EQ(state.cellIndex, 10000);
    EXPECT_EQ(state.row, 101);
    EXPECT_EQ(state.column, 101);
    // The status line of the last cell: number, temperature and altitude in print zones.
    const ScreenPage& page = f.console->page;
    EXPECT_EQ(textAt(page, 28, 1, 9), "  10000  ");
    EXPECT_EQ(textAt(page, 28, 15, 4), " 93 ");
    EXPECT_EQ(textAt(page, 28, 29, 5), " 588 ");
    EXPECT_EQ(state.temperatureGrid.cells[10000], 93);
    EXPECT_EQ(state.altitudeGrid.cells[10000], 588);
    // The extremes hold the whole map; each pair keeps the first cell that set it.
    float highest = -1e9f, highestTemperature = 0;
    for (int cell = 1; cell <= gridCells; ++cell) {
        if (state.altitudeGrid.cells[cell] > highest) {
            highest = state.altitudeGrid.cells[cell];
            highestTemperature = state.temperatureGrid.cells[cell];
        }
    }
    EXPECT_EQ(state.extremes.highAlt, highest);
    EXPECT_EQ(state.extremes.highAltTemperature, highestTemperature);
    EXPECT_EQ(state.extremes.highAlt, 19632);
    EXPECT_EQ(state.extremes.lowAlt, -151);
}

// Every sweep starts again at cell 1: the second paints the same map as the first (carrying
// the number over would paint all of it in cell 10000's colour).
TEST(SweepAltitudeMap, RepeatedSweepsShowTheSameMap) {
    for (float scale : {1.0f, 2.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        auto f = julySweep(scale);
        sweepAltitudeMap(*f.console, *f.state);
        const auto first = mapPixels(f.console->page, 409);
        const float lastCell = f.state->cellIndex;
        const Extremes extremes = f.state->extremes;
        sweepAltitudeMap(*f.console, *f.state);
        EXPECT_EQ(mapPixels(f.console->page, 409), first);
        EXPECT_EQ(f.state->cellIndex, lastCell);
        EXPECT_EQ(f.state->extremes.highAlt, extremes.highAlt);
        EXPECT_EQ(f.state->extremes.lowTemp, extremes.lowTemp);
    }
    // After temperature passes the sweep still starts at cell 1.
    auto f = julySweep(1);
    f.state->parameters.mapMode = 0;
    for (int pass = 0; pass < 50; ++pass) {
        runDisplayPass(*f.console, *f.state);
    }
    sweepAltitudeMap(*f.console, *f.state);
    auto g = julySweep(1);
    sweepAltitudeMap(*g.console, *g.state);
    EXPECT_EQ(mapPixels(f.console->page, 409), mapPixels(g.console->page, 409));
}

TEST(SweepAltitudeMap, PaintsTenRowsOfTenBigBoxesAtScaleTen) {
    auto f = julySweep(10);
    sweepAltitudeMap(*f.console, *f.state);
    EXPECT_EQ(f.state->cellIndex, 100);
    const ScreenPage& page = f.console->page;
    for (int row = 1; row <= 10; ++row) {
        for (int column = 1; column <= 10; ++column) {
            const int cell = (row - 1) * 10 + column;
            const int colour = altitudeColour(f.state->altitudeGrid.cells[cell]);
            // Boxes of 41 pixels at a pitch of 40, from pixel 45; row 10's reach into text
            // row 28 (y 432 on), where the status lines are printed over them.
            const int bottom = row < 10 ? 40 * row + 44 : 431;
            ASSERT_EQ(pagePixel(page, 40 * column + 5, 40 * row + 5), colour) << cell;
            ASSERT_EQ(pagePixel(page, 40 * column + 44, bottom), colour) << cell;
        }
    }
    // The last box comes after the last status line and covers the end of the map.
    EXPECT_EQ(pagePixel(page, 445, 445), altitudeColour(f.state->altitudeGrid.cells[100]));
    EXPECT_EQ(pagePixel(page, 446, 300), 0);
    EXPECT_EQ(pagePixel(page, 300, 446), 0);
    EXPECT_EQ(pagePixel(page, 44, 44), 0);
    EXPECT_EQ(textAt(page, 28, 1, 6), "  100 ");
    EXPECT_EQ(pagePixel(page, 300, 440), altitudeColour(f.state->altitudeGrid.cells[97]));
}

TEST(SweepAltitudeMap, PaintsRowWidthSquaredCellsAtFractionalScales) {
    const struct {
        float scale;
        float cells;
    } cases[] = {{1.5f, 4356}, {1.6f, 3844}, {3, 1089}, {7, 196}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        auto f = julySweep(c.scale);
        sweepAltitudeMap(*f.console, *f.state);
        EXPECT_EQ(f.state->cellIndex, c.cells);
    }
}

TEST(SweepAltitudeMap, StopsWithinOneStep) {
    auto f = julySweep(1);
    ControlRequests(f.console->flags).requestStop();
    EXPECT_THROW(sweepAltitudeMap(*f.console, *f.state), LogicStopped);
    EXPECT_EQ(f.state->cellIndex, 0);
}

} // namespace
