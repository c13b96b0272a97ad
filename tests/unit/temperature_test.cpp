// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "generator/temperature.h"
#include "generator/terrain.h"

#include "support/climate_fixture.h"

#include <gtest/gtest.h>

namespace {

// Checks how deriveTemperatures turns a base temperature, the altitude grid and a cell's position
// into the temperature grid. The first tests set altitudes by hand or leave them at zero to pin
// down the single terms. The last two run it on a generated landscape, where seedRandom has to
// come before generateTerrain, and generateTerrain before deriveTemperatures.
TEST(DeriveTemperatures, CombineBaseAltitudeAndPosition) {
    // July (95) at scale 1: 95 - 4 - 39 at cell 1, 95 + 2 - 0 at cell 10000.
    auto f = climateFixture(1);
    f.state->baseTemperature = 95;
    f.state->altitudeGrid.cells[1] = 1000;
    f.state->altitudeGrid.cells[10000] = -500;
    deriveTemperatures(*f.console, *f.state);
    EXPECT_EQ(f.state->temperatureGrid.cells[1], 52);
    EXPECT_EQ(f.state->temperatureGrid.cells[10000], 97);
    EXPECT_EQ(f.state->temperatureGrid.cells[0], 0);
}

// The quotient is rounded down, not towards zero: -1 / 250 floors to -1 and adds a degree, while
// 249 / 250 floors to 0 and changes nothing.
TEST(DeriveTemperatures, LoseADegreeForEachFull250OfAltitude) {
    const struct {
        float altitude;
        float change;
    } cases[] = {{0, 0},    {249, 0},  {250, -1}, {499, -1}, {500, -2},   {-1, 1},
                 {-250, 1}, {-251, 2}, {-500, 2}, {-501, 3}, {11200, -44}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        auto f = climateFixture(1);
        f.state->baseTemperature = 60;
        f.state->altitudeGrid.cells[10000] = c.altitude; // no position term here
        deriveTemperatures(*f.console, *f.state);
        EXPECT_EQ(f.state->temperatureGrid.cells[10000], 60 + c.change);
    }
}

// The rows fit a step of floor(250 / mapScale) cells per degree, counted back from the last cell.
// At scale 3 the step is 83, so cell 1 loses floor(3332 / 83) = 40 and cell 3250 still loses 1.
TEST(DeriveTemperatures, GrowColderTowardsCellOne) {
    const struct {
        float mapScale;
        int cellCount;
        float atCellOne; // degrees lost by position at cell 1
        int firstWarm;   // first cell that loses nothing
    } cases[] = {{1, 10000, 39, 9751},   {2, 5000, 39, 4876},   {3, 3333, 40, 3251},
                 {4, 2500, 40, 2439},    {5, 2000, 39, 1951},   {10, 1000, 39, 976},
                 {9.7f, 1030, 41, 1006}, {1.6f, 6249, 40, 6094}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapScale);
        auto f = climateFixture(c.mapScale);
        f.state->baseTemperature = 70;
        deriveTemperatures(*f.console, *f.state);
        const auto& t = f.state->temperatureGrid.cells;
        EXPECT_EQ(t[1], 70 - c.atCellOne);
        EXPECT_EQ(t[c.firstWarm - 1], 69);
        EXPECT_EQ(t[c.firstWarm], 70);
        EXPECT_EQ(t[c.cellCount], 70);
        // Beyond the generated cells nothing is written.
        EXPECT_EQ(t[c.cellCount + 1 <= gridCells ? c.cellCount + 1 : 0], 0);
    }
}

TEST(DeriveTemperatures, WithoutABaseAreFreezingAlmostEverywhere) {
    auto f = climateFixture(1);
    seedRandom(*f.console, 43200);
    generateTerrain(*f.console, *f.state);
    deriveTemperatures(*f.console, *f.state);
    for (int cell = 1; cell <= gridCells; ++cell) {
        const float altitude = f.state->altitudeGrid.cells[cell];
        const float temperature = f.state->temperatureGrid.cells[cell];
        // With no base set, altitude and position can only take degrees away here. Cells below
        // altitude 0 may gain some, so they are left out.
        if (altitude >= 0) {
            ASSERT_LE(temperature, 0) << "cell " << cell;
        }
    }
}

// Worked out with a separate model: seed 43200, July, scale 1.
TEST(DeriveTemperatures, ProduceTheKnownField) {
    auto f = climateFixture(1);
    seedRandom(*f.console, 43200);
    f.state->baseTemperature = 95;
    generateTerrain(*f.console, *f.state);
    deriveTemperatures(*f.console, *f.state);
    double sum = 0;
    for (int cell = 1; cell <= gridCells; ++cell) {
        sum += f.state->temperatureGrid.cells[cell];
    }
    EXPECT_EQ(sum, 651520);
    // This seed gives cell 1 an altitude of 3740, so 95 - 14 - 39 = 42.
    EXPECT_EQ(f.state->temperatureGrid.cells[1], 42);
}

} // namespace
