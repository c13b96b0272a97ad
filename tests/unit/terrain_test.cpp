// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "generator/terrain.h"

#include "support/climate_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct SizesCase {
    float mapScale;
    double cellCount, rowWidth, antiDiagonal, diagonal, lastRowStart, interiorEnd;
};

TEST(TerrainSizes, FollowTheSinglePrecisionScale) {
    const SizesCase cases[] = {
        {1, 10000, 100, 99, 101, 9900, 9899},
        {2, 5000, 50, 49, 50, 4950, 4949},
        {3, 3333, 33, 33, 33, 3300, 3299},
        {4, 2500, 25, 24, 25, 2475, 2474},
        {5, 2000, 20, 19, 20, 1980, 1979},
        {8, 1250, 12, 12, 12, 1237, 1237},
        {10, 1000, 10, 9, 10, 990, 989},
        {1.5f, 6666, 66, 66, 67, 6600, 6599},
        // The stored 1.6 lies a little above 1.6: 6249 cells, not 6250.
        {1.6f, 6249, 62, 61, 63, 6187, 6186},
    };
    for (const SizesCase& c : cases) {
        SCOPED_TRACE(c.mapScale);
        const TerrainSizes sizes = terrainSizes(c.mapScale);
        EXPECT_EQ(sizes.cellCount, c.cellCount);
        EXPECT_EQ(sizes.rowWidth, c.rowWidth);
        EXPECT_EQ(sizes.antiDiagonalOffset, c.antiDiagonal);
        EXPECT_EQ(sizes.diagonalOffset, c.diagonal);
        EXPECT_EQ(sizes.lastRowStart, c.lastRowStart);
        EXPECT_EQ(sizes.interiorEnd, c.interiorEnd);
    }
}

TEST(SeedAltitudes, ReplacedSeedsFollowTheFormula) {
    EXPECT_EQ(replacedSeed(0, 0), -500);
    EXPECT_EQ(replacedSeed(0, 0.5f), -500);
    EXPECT_EQ(replacedSeed(0, 0.99999994f), -500);
    EXPECT_EQ(replacedSeed(116999, 0), 11200);
    EXPECT_EQ(replacedSeed(-6000, 0), -1100);
    // The inner floor is taken before the sum: 100 - (floor(90 + floor(5.5)) + 500).
    EXPECT_EQ(replacedSeed(100, 0.55f), -495);
    // Towards minus infinity: -1 - (floor(-0.9 + floor(-0.05)) + 500) = -1 - (-2 + 500).
    EXPECT_EQ(replacedSeed(-1, 0.5f), -499);
}

TEST(SeedAltitudes, DrawTwoOrThreeNumbersACellInOrder) {
    // From state 0: cell 1 draws a = 87989, roll 357, then r3; cell 2 a = 81026, roll 48; ...
    auto f = climateFixture(10);
    f.console->numbers.randomState = 0;
    seedAltitudes(*f.console, *f.state);
    const float expected[] = {0, 7359, 3257, 5790, 796, 5672};
    for (int cell = 1; cell <= 5; ++cell) {
        EXPECT_EQ(f.state->altitudeGrid.cells[cell], expected[cell]) << "cell " << cell;
    }
    for (int cell = 1001; cell <= gridCells; ++cell) {
        ASSERT_EQ(f.state->altitudeGrid.cells[cell], 0) << "cell " << cell;
    }
    EXPECT_EQ(f.state->altitudeGrid.cells[0], 0);
}

TEST(SeedAltitudes, AtScaleOneDrawBetween20000And30000Numbers) {
    auto f = climateFixture(1);
    f.console->numbers.randomState = 0x50000;
    seedRandom(*f.console, 43200);
    const uint32_t start = f.console->numbers.randomState;
    seedAltitudes(*f.console, *f.state);
    const long draws = drawsBetween(start, f.console->numbers.randomState, 40000);
    // 2 a cell, and a third for each of the 9918 cells that are not spikes.
    EXPECT_EQ(draws, 29918);
    // The smoothing passes draw nothing.
    const uint32_t seeded = f.console->numbers.randomState;
    smoothFirstRow(*f.console, *f.state);
    smoothLastRow(*f.console, *f.state);
    smoothInterior(*f.console, *f.state);
    EXPECT_EQ(f.console->numbers.randomState, seeded);
}

struct TerrainCase {
    float mapScale;
    double seed;
    int cellCount;
    double sum;
    float firstCells[3];
    float lastCell;
};

// Worked out with a separate model of the seeding and the passes.
TEST(GenerateTerrain, ProducesTheKnownLandscapes) {
    const TerrainCase cases[] = {
        {1, 43200, 10000, 27104034, {3740, 3669, 3413}, 588},
        {10, 0, 1000, 2664963, {3854, 4103, 4273}, 7953},
        {1.6f, 43200, 6249, 16671034, {2631, 2272, 1819}, 1215},
        {3, 1, 3333, 9324548, {1518, 2113, 2451}, 1253},
    };
    for (const TerrainCase& c : cases) {
        SCOPED_TRACE(c.mapScale);
        auto f = climateFixture(c.mapScale);
        if (c.seed == 0) {
            f.console->numbers.randomState = 0;
        } else {
            seedRandom(*f.console, c.seed);
        }
        generateTerrain(*f.console, *f.state);
        const auto& cells = f.state->altitudeGrid.cells;
        double sum = 0;
        for (int cell = 1; cell <= c.cellCount; ++cell) {
            ASSERT_EQ(cells[cell], std::floor(cells[cell])) << "cell " << cell;
            sum += cells[cell];
        }
        EXPECT_EQ(sum, c.sum);
        EXPECT_EQ(cells[1], c.firstCells[0]);
        EXPECT_EQ(cells[2], c.firstCells[1]);
        EXPECT_EQ(cells[3], c.firstCells[2]);
        EXPECT_EQ(cells[c.cellCount], c.lastCell);
        EXPECT_EQ(cells[0], 0);
        EXPECT_TRUE(std::all_of(cells.begin() + c.cellCount + 1, cells.end(),
                                [](float a) { return a == 0; }));
        EXPECT_EQ(pendingError(*f.console), 0);
    }
}

enum class Pass { firstRow, lastRow, interior };

void runPass(ClimateFixture& f, Pass pass) {
    switch (pass) {
    case Pass::firstRow:
        smoothFirstRow(*f.console, *f.state);
        break;
    case Pass::lastRow:
        smoothLastRow(*f.console, *f.state);
        break;
    case Pass::interior:
        smoothInterior(*f.console, *f.state);
        break;
    }
}

struct RangeCase {
    Pass pass;
    float mapScale;
    int first;
    int last;
};

// A lone value of 45 changes when its cell is smoothed and stays 45 otherwise.
TEST(SmoothingPasses, VisitExactlyTheirRanges) {
    const RangeCase cases[] = {
        {Pass::firstRow, 1, 1, 100},      {Pass::lastRow, 1, 9900, 10000},
        {Pass::interior, 1, 101, 9899},   {Pass::firstRow, 2, 1, 50},
        {Pass::lastRow, 2, 4950, 5000},   {Pass::interior, 2, 50, 4949},
        {Pass::interior, 3, 33, 3299},    {Pass::lastRow, 3, 3300, 3333},
        {Pass::interior, 10, 10, 989},    {Pass::lastRow, 10, 990, 1000},
        {Pass::firstRow, 1.5f, 1, 66},    {Pass::lastRow, 1.5f, 6600, 6666},
        {Pass::interior, 1.5f, 67, 6599}, {Pass::lastRow, 1.6f, 6187, 6249},
    };
    for (const RangeCase& c : cases) {
        for (int cell : {c.first - 1, c.first, c.last, c.last + 1}) {
            SCOPED_TRACE(testing::Message() << "pass " << static_cast<int>(c.pass) << " scale "
                                            << c.mapScale << " cell " << cell);
            auto f = climateFixture(c.mapScale);
            f.state->altitudeGrid.cells[cell] = 45;
            runPass(f, c.pass);
            const bool visited = cell >= c.first && cell <= c.last;
            EXPECT_EQ(f.state->altitudeGrid.cells[cell] != 45, visited);
        }
    }
}

TEST(SmoothingPasses, FloorTheirAveragesTowardsMinusInfinity) {
    // First row at scale 1: cell 1 averages cells 1, 2, 100, 101 and 102.
    auto f = climateFixture(1);
    auto& a = f.state->altitudeGrid.cells;
    a[1] = -3;
    a[2] = -2;
    a[100] = 1;
    a[101] = -4;
    a[102] = 1;
    smoothFirstRow(*f.console, *f.state);
    EXPECT_EQ(a[1], -2); // -7 / 5

    // Interior at scale 1: cell 101, the first of the pass, averages its three-by-three
    // block, none of it smoothed by this pass yet.
    auto g = climateFixture(1);
    auto& b = g.state->altitudeGrid.cells;
    const int block[] = {1, 2, 100, 101, 102, 200, 201, 202};
    const float values[] = {2, 3, 4, -5, 6, 7, -8, 8};
    for (int i = 0; i < 8; ++i) {
        b[block[i]] = values[i];
    }
    smoothInterior(*g.console, *g.state);
    EXPECT_EQ(b[101], 1); // 17 / 9
}

struct InPlaceCase {
    Pass pass;
    int seeded; // the one cell given a value
    float value;
    int later; // a later cell of the pass that reads the seeded cell's new value
    float seededAfter;
    float laterAfter; // with the old value it would be value / divisor
};

TEST(SmoothingPasses, LaterCellsReadTheNewValuesOfEarlierOnes) {
    const InPlaceCase cases[] = {
        // Cell 102 reads cell 101 as its left neighbour: 100 / 9, not 900 / 9.
        {Pass::interior, 101, 900, 102, 100, 11},
        // Cell 9901 reads cell 9900 as its left neighbour: 100 / 5, not 500 / 5.
        {Pass::lastRow, 9900, 500, 9901, 100, 20},
    };
    for (const InPlaceCase& c : cases) {
        SCOPED_TRACE(c.seeded);
        auto f = climateFixture(1);
        f.state->altitudeGrid.cells[c.seeded] = c.value;
        runPass(f, c.pass);
        EXPECT_EQ(f.state->altitudeGrid.cells[c.seeded], c.seededAfter);
        EXPECT_EQ(f.state->altitudeGrid.cells[c.later], c.laterAfter);
    }
    // The first-row pass reads only cells at or above its own, all still old: cell 2 averages
    // 2, 3, 101, 102 and 103 and never sees cell 1.
    auto f = climateFixture(1);
    f.state->altitudeGrid.cells[1] = 500;
    f.state->altitudeGrid.cells[101] = 500;
    smoothFirstRow(*f.console, *f.state);
    EXPECT_EQ(f.state->altitudeGrid.cells[1], 200);
    EXPECT_EQ(f.state->altitudeGrid.cells[2], 100);
}

TEST(SmoothingPasses, TheInteriorPassReadsCellZero) {
    // The first interior cell reaches back to cell 0 once, twice or three times, as the
    // collapsed diagonal offsets fall on it.
    const struct {
        float mapScale;
        int firstCell;
        float reads;
    } cases[] = {{1, 101, 1}, {2, 50, 2}, {3, 33, 3}, {4, 25, 2}, {5, 20, 2}, {10, 10, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mapScale);
        auto f = climateFixture(c.mapScale);
        f.state->altitudeGrid.cells[0] = 90; // cell 0 is never written; here it shows its reads
        smoothInterior(*f.console, *f.state);
        EXPECT_EQ(f.state->altitudeGrid.cells[c.firstCell], 10 * c.reads);
        EXPECT_EQ(f.state->altitudeGrid.cells[0], 90);
    }
}

TEST(GenerateTerrain, StopsWithinOneStep) {
    auto f = climateFixture(1);
    ControlRequests(f.console->flags).requestStop();
    EXPECT_THROW(generateTerrain(*f.console, *f.state), LogicStopped);
    // The first seed was stored, then the step ended.
    EXPECT_NE(f.state->altitudeGrid.cells[1], 0);
    EXPECT_EQ(f.state->altitudeGrid.cells[2], 0);
}

} // namespace
