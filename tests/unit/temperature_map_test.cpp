// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "generator/temperature_map.h"

#include "generator/display_loop.h"
#include "generator/temperature.h"
#include "generator/terrain.h"

#include "console/drawing.h"
#include "support/climate_fixture.h"
#include "support/page_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Checks how a pass of the temperature map picks an unvisited cell, paints its box in the colour
// of its temperature band, and adds the freezing outline and mountain marks. Some tests run passes
// on a July map; others fill the grids by hand, and some call a single step with column, row and
// cellIndex set as the pick would leave them. Presetting the random state with randomStateForPick
// steers a whole pass to a chosen cell. At scale 1 the box of a cell runs from 4 * column + 5 to 4
// * column + 9, and likewise by row.
ClimateFixture julyReveal(float mapScale = 1, float lines = 0, float dots = 0) {
    return julyMap(mapScale, 0, lines, dots);
}

// A started loop on hand-made grids: every cell at the given temperature and altitude.
ClimateFixture flatReveal(float temperature, float altitude, float mapScale = 1) {
    auto f = climateFixture(mapScale);
    // Cells are numbered from 1, so entry 0 of the grids is left alone.
    for (int cell = 1; cell <= gridCells; ++cell) {
        f.state->temperatureGrid.cells[cell] = temperature;
        f.state->altitudeGrid.cells[cell] = altitude;
    }
    startDisplayLoop(*f.console, *f.state);
    return f;
}

int cellNumber(int column, int row) {
    // Column and row both count from 1: column 37 of row 58 is 5800 - 100 + 37 = 5737, and column
    // 100 of row 100 is 10000.
    return row * 100 - 100 + column;
}

bool samePixels(const ScreenPage& a, const ScreenPage& b) {
    // Only the pixel words are compared; cursor, palette and character contents may differ.
    for (int i = 0; i < pageWords; ++i) {
        if (pageWord(a, i) != pageWord(b, i)) {
            return false;
        }
    }
    return true;
}

TEST(TemperatureColour, TakesTheLastOfTheFourteenBandsThatHolds) {
    const struct {
        float temperature;
        int colour;
    } cases[] = {
        {500, 12},
        {100, 12},
        {99, 4},
        {90, 4},
        {89, 6},
        {80, 6},
        {79, 14},
        {70, 14},
        {69, 2},
        {60, 2},
        {59, 8},
        {50, 8},
        {49, 1},
        {40, 1},
        {39, 3},
        {30, 3},
        {29, 11},
        {20, 11},
        {19, 13},
        {10, 13},
        {9, 5},
        {0, 5},
        {-1, 12},
        {-10, 12},
        {-11, 7},
        {-20, 7},
        {-21, 15},
        {-400, 15},
        // Between whole numbers the bands overlap and the colder one wins.
        {99.5f, 4},
        {89.5f, 6},
        {9.5f, 5},
        {-0.5f, 12},
        {-10.5f, 7},
        {-20.5f, 15},
    };
    // Colour 12 stands for two bands, 100 and above and -1 to -10, so a colour alone does not tell
    // the band. 99.5 fits the neighbouring bands of colours 12 and 4, and the later one decides:
    // 4.
    for (const auto& c : cases) {
        EXPECT_EQ(temperatureColour(c.temperature), c.colour) << c.temperature;
    }
    // Ordered comparisons with a NaN are false, so no band holds and the result is -1, which is
    // not a palette index.
    EXPECT_EQ(temperatureColour(std::numeric_limits<float>::quiet_NaN()), -1);
}

TEST(RevealTemperatureCell, CountsZeroTo10000AndStartsOver) {
    auto f = julyReveal();
    ClimateState& state = *f.state;
    // One extra entry lets the cell number itself serve as the index.
    std::vector<bool> revealed(gridCells + 1, false);
    for (int pass = 1; pass <= 10000; ++pass) {
        revealTemperatureCell(*f.console, state);
        // The count leaves out the cell of the current pass: the first pass shows 0 and the
        // 10000th shows 9999.
        ASSERT_EQ(state.visitedCount, pass - 1);
        const int cell = static_cast<int>(state.cellIndex);
        ASSERT_GE(cell, 1);
        ASSERT_LE(cell, 10000);
        ASSERT_FALSE(revealed[cell]) << "cell " << cell << " twice, pass " << pass;
        revealed[cell] = true;
        ASSERT_EQ(state.cellIndex, cellNumber(state.column, state.row));
        // markedCells is a total kept beside the grid. Recounting the marks after each pass shows
        // that the two stay in step.
        ASSERT_EQ(state.markedCells, countMarks(state)) << "pass " << pass;
        ASSERT_EQ(state.markedCells, pass);
        if (pass == 1) {
            EXPECT_EQ(textAt(f.console->page, 28, 1, 5), "  0  ");
        }
    }
    EXPECT_EQ(textAt(f.console->page, 28, 2, 6), " 9999 ");
    // The screen holds all 10000 boxes; no band is black.
    const auto blackInMap = [&] {
        // The range starts at 9, the first pixel of column 1 (4 + 5), and ends at 409, the last of
        // column 100 (400 + 9). Outlines and dots, which can paint black, are off by default in
        // julyReveal, so a black pixel here means a spot that no box covered.
        int black = 0;
        for (int y = 9; y <= 409; ++y) {
            for (int x = 9; x <= 409; ++x) {
                black += pagePixel(f.console->page, x, y) == 0;
            }
        }
        return black;
    };
    EXPECT_EQ(blackInMap(), 0);

    // The next pass shows 10000, clears the marks and reveals one new cell, on top of the
    // old picture.
    revealTemperatureCell(*f.console, state);
    EXPECT_EQ(state.visitedCount, 10000);
    EXPECT_EQ(textAt(f.console->page, 28, 2, 7), " 10000 ");
    EXPECT_EQ(countMarks(state), 1);
    EXPECT_EQ(state.markedCells, 1);
    EXPECT_EQ(state.visitedGrid.cells[static_cast<int>(state.cellIndex)], 1);
    EXPECT_EQ(blackInMap(), 0);

    revealTemperatureCell(*f.console, state);
    // The count goes from 10000 straight to 1, because the pass before has already marked the
    // first cell of the new round.
    EXPECT_EQ(state.visitedCount, 1);
    // " 1 " over " 10000 ": the old digits beyond it stay.
    EXPECT_EQ(textAt(f.console->page, 28, 2, 7), " 1 000 ");
    EXPECT_EQ(countMarks(state), 2);
}

TEST(RevealTemperatureCell, PaintsTheCellInItsBandAndUpdatesThePanel) {
    auto f = julyReveal();
    ClimateState& state = *f.state;
    for (int pass = 1; pass <= 300; ++pass) {
        // Kept from before the pass, since the expected extremes are the old ones widened by this
        // one cell's temperature.
        const Extremes before = state.extremes;
        revealTemperatureCell(*f.console, state);
        const int cell = static_cast<int>(state.cellIndex);
        const float t = state.temperatureGrid.cells[cell];
        // 4 * column + 7 is the centre of the box. Neighbouring boxes share their border pixels
        // (column 1 ends at 13, where column 2 begins), so a border could show the neighbour's
        // colour.
        const int x = 4 * static_cast<int>(state.column) + 7;
        const int y = 4 * static_cast<int>(state.row) + 7;
        ASSERT_EQ(pagePixel(f.console->page, x, y), temperatureColour(t)) << "cell " << cell;
        ASSERT_EQ(state.cellColour, temperatureColour(t));
        ASSERT_EQ(state.extremes.highTemp, std::max(before.highTemp, t));
        ASSERT_EQ(state.extremes.lowTemp, std::min(before.lowTemp, t));
    }
}

TEST(PickUnvisitedCell, DrawsColumnThenRowUntilAnUnmarkedCell) {
    auto f = flatReveal(50, 0);
    const uint32_t start = randomStateForPick(37, 58);
    f.console->numbers.randomState = start;
    pickUnvisitedCell(*f.console, *f.state);
    EXPECT_EQ(f.state->column, 37);
    EXPECT_EQ(f.state->row, 58);
    EXPECT_EQ(f.state->cellIndex, 5737);
    // One draw for the column and one for the row.
    EXPECT_EQ(drawsBetween(start, f.console->numbers.randomState, 10), 2);

    // With that cell marked, the attempt is rejected and the next two draws decide.
    f.state->visitedGrid.cells[5737] = 1;
    f.console->numbers.randomState = start;
    pickUnvisitedCell(*f.console, *f.state);
    // The rejected attempt has used up two draws, so the third decides the column and the fourth
    // the row.
    const uint32_t third = nextRandomState(nextRandomState(nextRandomState(start)));
    // The state divided by 2^24 lies in [0, 1); times 100, floored and plus 1 it gives 1 to 100. A
    // state of 8388608 gives 0.5 and so column 51.
    const int column = static_cast<int>(std::floor(third / 16777216.0 * 100)) + 1;
    const int row = static_cast<int>(std::floor(nextRandomState(third) / 16777216.0 * 100)) + 1;
    // If the second attempt hit the marked cell as well, it would be rejected too and the values
    // computed here would not be the ones picked.
    ASSERT_NE(cellNumber(column, row), 5737);
    EXPECT_EQ(f.state->column, column);
    EXPECT_EQ(f.state->row, row);
    EXPECT_EQ(drawsBetween(start, f.console->numbers.randomState, 10), 4);
}

TEST(PickUnvisitedCell, StopsWithinOneStepWhenOneCellIsLeft) {
    auto f = flatReveal(50, 0);
    // Only cell 1 stays free, so a pick needs about 10000 attempts on average and has to react to
    // a stop in the middle of its search.
    for (int cell = 2; cell <= gridCells; ++cell) {
        f.state->visitedGrid.cells[cell] = 1;
    }
    ControlRequests(f.console->flags).requestStop();
    const uint32_t start = f.console->numbers.randomState;
    EXPECT_THROW(pickUnvisitedCell(*f.console, *f.state), LogicStopped);
    // A single draw means that the stop is noticed before the row of the first attempt is drawn.
    EXPECT_EQ(drawsBetween(start, f.console->numbers.randomState, 10), 1);

    // Without the stop it finds the last cell.
    auto g = flatReveal(50, 0);
    for (int cell = 1; cell <= gridCells; ++cell) {
        g.state->visitedGrid.cells[cell] = cell == 4321 ? 0 : 1;
    }
    pickUnvisitedCell(*g.console, *g.state);
    EXPECT_EQ(g.state->cellIndex, 4321);
}

// The marks of the cell at column 10, row 20 (cell 1910), on a backdrop of colour 9, against
// the primitives each mark is made of, drawn on a page of their own.
TEST(DrawMountainMarks, MarkHighGroundAtTheCellCentre) {
    // The values are bits, so that one case can ask for several marks at once.
    enum Mark { none = 0, white = 1, black = 2, ring = 4, wideRing = 8 };
    const struct {
        float altitude;
        int marks;
    } cases[] = {{6999, none},   {7000, white},           {8999, white}, {9000, black},
                 {10999, black}, {11000, ring},           {12999, ring}, {13000, ring | wideRing},
                 {-6000, none},  {40000, ring | wideRing}};
    // The altitudes lie on both sides of each limit: a white dot from 7000, a black one from 9000,
    // a ring from 11000, and a second, wider ring from 13000.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.altitude);
        auto f = climateFixture(1);
        auto expected = climateFixture(1);
        for (Console* console : {f.console.get(), expected.console.get()}) {
            // Colour 9 differs from both black and white, so either kind of mark can be seen on
            // it.
            fillBox(*console, 0, 0, 200, 200, 9);
        }
        f.state->altitudeGrid.cells[1910] = c.altitude;
        f.state->column = 10;
        f.state->row = 20;
        f.state->cellIndex = 1910;
        drawMountainMarks(*f.console, *f.state);
        Console& e = *expected.console;
        if (c.marks & white) {
            setPixel(e, 47, 87, 15);
        }
        if (c.marks & black) {
            setPixel(e, 47, 87, 0);
        }
        if (c.marks & ring) {
            drawCircle(e, 47, 87, 1, 0);
        }
        if (c.marks & wideRing) {
            drawCircle(e, 47, 87, 2, 0);
        }
        EXPECT_TRUE(samePixels(f.console->page, e.page));
        // From 11000 on the centre keeps the backdrop colour, because the rings go round it and no
        // dot is drawn.
        EXPECT_EQ(pagePixel(f.console->page, 47, 87),
                  c.marks & white ? 15 : (c.marks & black ? 0 : 9));
    }
}

struct OutlineCase {
    const char* name;
    float above, left, right, below;
};

TEST(DrawFreezingOutline, EdgesEveryWarmerNeighbour) {
    // An edge is drawn towards a neighbour warmer than 31. The first two cases pin that limit: 32
    // all round gives four edges, 31 gives none.
    const OutlineCase cases[] = {
        {"all at 32", 32, 32, 32, 32}, {"all at 31", 31, 31, 31, 31}, {"above", 40, 0, 0, 0},
        {"left", 0, 40, 0, 0},         {"right", 0, 0, 40, 0},        {"below", 0, 0, 0, 40},
    };
    for (const OutlineCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = climateFixture(1);
        auto expected = climateFixture(1);
        for (Console* console : {f.console.get(), expected.console.get()}) {
            fillBox(*console, 0, 0, 200, 200, 5);
        }
        auto& t = f.state->temperatureGrid.cells;
        // A step of 100 in the cell number is one row and a step of 1 is one column, so cell 1910
        // has 1810 above it and 2010 below.
        t[1910 - 100] = c.above;
        t[1910 - 1] = c.left;
        t[1910 + 1] = c.right;
        t[1910 + 100] = c.below;
        f.state->column = 10;
        f.state->row = 20;
        f.state->cellIndex = 1910;
        drawFreezingOutline(*f.console, *f.state);
        // x = 40, y = 80.
        Console& e = *expected.console;
        // The box covers 45 to 49 by 85 to 89. The top and left edges run along its border at full
        // length, while the right and bottom edges lie at 48 and 88, one pixel inside.
        if (c.above > 31) {
            drawLine(e, 45, 85, 49, 85, 0);
        }
        if (c.left > 31) {
            drawLine(e, 45, 85, 45, 89, 0);
        }
        if (c.right > 31) {
            drawLine(e, 48, 85, 48, 88, 0);
        }
        if (c.below > 31) {
            drawLine(e, 45, 88, 48, 88, 0);
        }
        EXPECT_TRUE(samePixels(f.console->page, e.page));
    }
    // The top edge covers the box's whole first row, the right edge stops a pixel inside.
    auto f = climateFixture(1);
    // Only the neighbours above and to the right are warmed here, and the pixels are read one by
    // one, so the result does not depend on drawLine as the comparison above does.
    f.state->temperatureGrid.cells[1810] = 50;
    f.state->temperatureGrid.cells[1911] = 50;
    fillBox(*f.console, 0, 0, 200, 200, 5);
    f.state->column = 10;
    f.state->row = 20;
    f.state->cellIndex = 1910;
    drawFreezingOutline(*f.console, *f.state);
    for (int x = 45; x <= 49; ++x) {
        EXPECT_EQ(pagePixel(f.console->page, x, 85), 0) << x;
    }
    EXPECT_EQ(pagePixel(f.console->page, 44, 85), 5);
    EXPECT_EQ(pagePixel(f.console->page, 50, 85), 5);
    for (int y = 85; y <= 88; ++y) {
        EXPECT_EQ(pagePixel(f.console->page, 48, y), 0) << y;
    }
    EXPECT_EQ(pagePixel(f.console->page, 48, 89), 5);
    EXPECT_EQ(pagePixel(f.console->page, 45, 86), 5); // no left edge
}

TEST(RevealTemperatureCell, OutlinesOnlyCellsTheGuardLetsThrough) {
    // By cell number, the cases up to 100 and from 9899 on get no outline, while 101 and 9898 get
    // one. A cell of row 1 has no row above it to compare with, and a cell of row 100 none below.
    const struct {
        int column, row;
        bool outlined;
    } cases[] = {{50, 1, false},   {100, 1, false}, {1, 100, false},
                 {60, 100, false}, {99, 99, false}, {100, 99, false},
                 {1, 2, true},     {98, 99, true},  {50, 50, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.column << "," << c.row);
        auto f = flatReveal(40, 0);
        f.state->parameters.freezeLine = 1;
        const int cell = cellNumber(c.column, c.row);
        f.state->temperatureGrid.cells[cell] = 0; // freezing, all neighbours warmer
        // No cell is marked yet, so the first attempt is accepted and the pass lands on the wanted
        // cell.
        f.console->numbers.randomState = randomStateForPick(c.column, c.row);
        revealTemperatureCell(*f.console, *f.state);
        ASSERT_EQ(f.state->cellIndex, cell);
        const int x = 4 * c.column + 5;
        const int y = 4 * c.row + 5;
        EXPECT_EQ(pagePixel(f.console->page, x + 2, y), c.outlined ? 0 : 5); // top edge
        // This is the lower right corner of the outline, where the right and bottom edges meet.
        EXPECT_EQ(pagePixel(f.console->page, x + 3, y + 3), c.outlined ? 0 : 5);
    }
    // Cell 101 stands in column 1: its left neighbour by number is cell 100, the end of row 1.
    auto f = flatReveal(0, 0);
    f.state->parameters.freezeLine = 1;
    f.state->temperatureGrid.cells[100] = 40;
    f.console->numbers.randomState = randomStateForPick(1, 2);
    revealTemperatureCell(*f.console, *f.state);
    ASSERT_EQ(f.state->cellIndex, 101);
    // The box of column 1, row 2 starts at x = 9, y = 13, so these five pixels are its whole left
    // border.
    for (int y = 13; y <= 17; ++y) {
        EXPECT_EQ(pagePixel(f.console->page, 9, y), 0) << y;
    }
    EXPECT_EQ(pagePixel(f.console->page, 10, 13), 5); // no top edge
}

TEST(RevealTemperatureCell, DrawsOutlinesAndMarksOnlyWhenSwitchedOnExactly) {
    const struct {
        float cellTemperature;
        float freezeLine, mountainDots;
        bool outline, mark;
    } cases[] = {{0, 1, 1, true, true},    {0, 2, 2, false, false}, {0, 0, 1, false, true},
                 {32, 1, 0, false, false}, {31, 1, 0, true, false}, {0, 1.5f, 0.5f, false, false}};
    // Each switch works only at exactly 1: 2, 1.5 and 0.5 leave it off. The cases with 32 and 31
    // concern the cell itself: with neighbours at 40 in both, the cell at 31 is outlined and the
    // one at 32 is not.
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.cellTemperature << " " << c.freezeLine << " " << c.mountainDots);
        auto f = flatReveal(40, 8000); // every cell high enough for a white dot
        f.state->parameters.freezeLine = c.freezeLine;
        f.state->parameters.mountainDots = c.mountainDots;
        f.state->temperatureGrid.cells[cellNumber(30, 40)] = c.cellTemperature;
        f.console->numbers.randomState = randomStateForPick(30, 40);
        revealTemperatureCell(*f.console, *f.state);
        ASSERT_EQ(f.state->cellIndex, cellNumber(30, 40));
        const int box = temperatureColour(c.cellTemperature);
        // The box of column 30, row 40 starts at 125, 165 and has its centre at 127, 167, so the
        // first point lies on the top edge and the second on the dot.
        EXPECT_EQ(pagePixel(f.console->page, 127, 165), c.outline ? 0 : box); // top edge
        EXPECT_EQ(pagePixel(f.console->page, 127, 167), c.mark ? 15 : box);   // mark point
    }
}

TEST(RevealTemperatureCell, KeepsMarksAtPitchFourWhenBoxesGrow) {
    // Scale 2: cell 5410 (column 10, row 55) lies beyond the 5000 generated cells, so it
    // keeps temperature 0 and shows colour 5; its box moves to pitch 8, its dot stays put.
    auto f = climateFixture(2);
    f.state->parameters.mountainDots = 1;
    f.state->altitudeGrid.cells[5410] = 8000;
    startDisplayLoop(*f.console, *f.state);
    f.console->numbers.randomState = randomStateForPick(10, 55);
    revealTemperatureCell(*f.console, *f.state);
    ASSERT_EQ(f.state->cellIndex, 5410);
    // At pitch 8 the box starts at 8 * 10 + 5 = 85 and 8 * 55 + 5 = 445; 93 and 453 still belong
    // to it, and 84 lies outside.
    EXPECT_EQ(pagePixel(f.console->page, 85, 445), 5);
    EXPECT_EQ(pagePixel(f.console->page, 93, 453), 5);
    EXPECT_EQ(pagePixel(f.console->page, 84, 445), 0);
    // The dot stands at 4 * 10 + 7 = 47 and 4 * 55 + 7 = 227, outside the cell's own box.
    EXPECT_EQ(pagePixel(f.console->page, 47, 227), 15);
}

} // namespace
