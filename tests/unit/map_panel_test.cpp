// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "generator/map_panel.h"

#include "generator/display_loop.h"

#include "console/drawing.h"
#include "console/scripted_keys.h"
#include "console/text_console.h"
#include "support/climate_fixture.h"
#include "support/page_reading.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <string>

namespace {

// Compares the page word by word and then the cursor. The record of known cells is not compared,
// since one of the two pages has it wiped before each pass.
bool samePage(const ScreenPage& a, const ScreenPage& b) {
    for (int i = 0; i < pageWords; ++i) {
        if (pageWord(a, i) != pageWord(b, i)) {
            return false;
        }
    }
    return a.cursorRow == b.cursorRow && a.cursorColumn == b.cursorColumn &&
           a.cursorHeld == b.cursorHeld;
}

// Both grids share one cell index, and it is not checked against their size.
void setCell(ClimateState& state, int cell, float temperature, float altitude) {
    state.temperatureGrid.cells[cell] = temperature;
    state.altitudeGrid.cells[cell] = altitude;
}

TEST(StatisticsPanel, FirstShowsTheStartingValues) {
    auto f = climateFixture(1);
    startDisplayLoop(*f.console, *f.state);
    setCell(*f.state, 1, 60, 300);
    showAndUpdateExtremes(*f.console, *f.state, 1);
    const ScreenPage& page = f.console->page;
    // A number takes a leading sign or blank and a trailing blank, hence =-1000 but = 1000.
    EXPECT_EQ(textAt(page, 2, 58, 20), "High Temp =-1000    ");
    EXPECT_EQ(textAt(page, 3, 58, 20), "        0           ");
    EXPECT_EQ(textAt(page, 4, 58, 20), "Low Temp  = 1000    ");
    EXPECT_EQ(textAt(page, 5, 58, 20), "        0           ");
    EXPECT_EQ(textAt(page, 13, 58, 20), "High ALT =-5000     ");
    EXPECT_EQ(textAt(page, 14, 58, 20), "       -5000        ");
    EXPECT_EQ(textAt(page, 15, 58, 20), "Low ALT  = 5000     ");
    EXPECT_EQ(textAt(page, 16, 58, 20), "        5000        ");
    // The cursor ends where the last row's line end left it.
    EXPECT_EQ(page.cursorRow, 17);
    EXPECT_EQ(page.cursorColumn, 1);
    // Nothing else on the screen.
    EXPECT_EQ(textAt(page, 1, 58, 20), std::string(20, ' '));
    EXPECT_EQ(textAt(page, 6, 58, 20), std::string(20, ' '));
    EXPECT_EQ(textAt(page, 12, 58, 20), std::string(20, ' '));
    EXPECT_EQ(textAt(page, 17, 58, 20), std::string(20, ' '));

    // The cell shows on the next cell's panel.
    showAndUpdateExtremes(*f.console, *f.state, 2);
    // The call is for cell 2, but the figures are those of cell 1, folded in after the first
    // print.
    EXPECT_EQ(textAt(page, 2, 58, 20), "High Temp = 60      ");
    EXPECT_EQ(textAt(page, 3, 58, 20), "        300         ");
    EXPECT_EQ(textAt(page, 4, 58, 20), "Low Temp  = 60      ");
    EXPECT_EQ(textAt(page, 13, 58, 20), "High ALT = 300      ");
    EXPECT_EQ(textAt(page, 14, 58, 20), "        60          ");
    EXPECT_EQ(textAt(page, 15, 58, 20), "Low ALT  = 300      ");
}

TEST(StatisticsPanel, LeavesTheTailOfALongerNumberStanding) {
    auto f = climateFixture(1);
    startDisplayLoop(*f.console, *f.state);
    setCell(*f.state, 1, 5, 0);
    showAndUpdateExtremes(*f.console, *f.state, 1);
    // The first call prints -1000 and takes in 5; only this one prints 5 over it.
    showAndUpdateExtremes(*f.console, *f.state, 1);
    // " 5 " and the blank over "-1000 " and its blank: the third 0 of -1000 stays.
    EXPECT_EQ(textAt(f.console->page, 2, 58, 18), "High Temp = 5  0  ");
}

struct ExtremesCase {
    const char* name;
    float temperature;
    float altitude;
    Extremes after;
};

TEST(StatisticsPanel, FoldsInACellWithStrictComparisons) {
    // From highTemp 50 (altitude 1), lowTemp 10 (2), highAlt 900 (3), lowAlt 100 (4).
    const Extremes before{50, 1, 10, 2, 900, 3, 100, 4};
    // The equal cases pair each value with one that would betray a loose comparison: 50 with
    // altitude 900 would change the stored altitude 1 to 900. For 51 and 901 both highs are
    // replaced, each with the other value as partner, and both lows stay.
    const ExtremesCase cases[] = {
        {"equal to every extreme changes nothing", 50, 900, {50, 1, 10, 2, 900, 3, 100, 4}},
        {"equal low values change nothing", 10, 100, {50, 1, 10, 2, 900, 3, 100, 4}},
        {"in between changes nothing", 30, 500, {50, 1, 10, 2, 900, 3, 100, 4}},
        {"hotter and higher", 51, 901, {51, 901, 10, 2, 901, 51, 100, 4}},
        {"colder and lower", 9, 99, {50, 1, 9, 99, 900, 3, 99, 9}},
        {"hotter, lower", 60, -20, {60, -20, 10, 2, 900, 3, -20, 60}},
    };
    for (const ExtremesCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto f = climateFixture(1);
        f.state->extremes = before;
        setCell(*f.state, 77, c.temperature, c.altitude);
        showAndUpdateExtremes(*f.console, *f.state, 77);
        const Extremes& e = f.state->extremes;
        EXPECT_EQ(e.highTemp, c.after.highTemp);
        EXPECT_EQ(e.highTempAltitude, c.after.highTempAltitude);
        EXPECT_EQ(e.lowTemp, c.after.lowTemp);
        EXPECT_EQ(e.lowTempAltitude, c.after.lowTempAltitude);
        EXPECT_EQ(e.highAlt, c.after.highAlt);
        EXPECT_EQ(e.highAltTemperature, c.after.highAltTemperature);
        EXPECT_EQ(e.lowAlt, c.after.lowAlt);
        EXPECT_EQ(e.lowAltTemperature, c.after.lowAltTemperature);
    }
    // Until a cell below 5000 comes, the low altitude stays at its start; 5000 itself too.
    auto f = climateFixture(1);
    startDisplayLoop(*f.console, *f.state);
    // 5000 is not below the starting 5000, so the temperature slot keeps 5000 as well and does not
    // receive 40.
    setCell(*f.state, 5, 40, 5000);
    showAndUpdateExtremes(*f.console, *f.state, 5);
    EXPECT_EQ(f.state->extremes.lowAlt, 5000);
    EXPECT_EQ(f.state->extremes.lowAltTemperature, 5000);
}

// Skipping characters the page knows a cell already shows, and panel rows that stand as they
// were printed, must not change a single pixel or the cursor, at any scale, whichever map
// runs: compared with a page that forgets what its cells show before every pass and so prints
// every row and paints every character afresh.
TEST(StatisticsPanel, KnownCellsPrintTheSamePageAsFreshOnes) {
    const struct {
        float mapScale;
        float mapMode;
        int passes;
        int keyPass; // a key goes in before this pass
        const char* key;
    } cases[] = {{1, 0, 1500, 0, ""},  {1, 1, 2, 0, ""},  {2, 0, 1500, 0, ""},
                 {10, 0, 1500, 0, ""}, {10, 1, 2, 0, ""}, {1.5f, 0, 802, 800, "a"},
                 {3, 1, 300, 2, "t"},  {2, 1, 1, 0, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.mapScale << " map " << c.mapMode);
        auto remembering = julyMap(c.mapScale, c.mapMode, 1, 1);
        auto printing = julyMap(c.mapScale, c.mapMode, 1, 1);
        for (int pass = 1; pass <= c.passes; ++pass) {
            forgetCells(printing.console->page);
            if (pass == c.keyPass) {
                queueKeys(*remembering.console, c.key);
                queueKeys(*printing.console, c.key);
            }
            runDisplayPass(*remembering.console, *remembering.state);
            runDisplayPass(*printing.console, *printing.state);
            ASSERT_TRUE(samePage(remembering.console->page, printing.console->page))
                << "pass " << pass;
        }
    }
}

// The panel's rows as printPanelRow numbers them, with the values each shows.
std::array<float, 8> panelValues(const Extremes& e) {
    return {e.highTemp, e.highTempAltitude,   e.lowTemp, e.lowTempAltitude,
            e.highAlt,  e.highAltTemperature, e.lowAlt,  e.lowAltTemperature};
}

uint8_t rowsDue(const ClimateFixture& f) {
    const std::array<float, 8> values = panelValues(f.state->extremes);
    uint8_t due = 0;
    for (int i = 0; i < 8; ++i) {
        due |= static_cast<uint8_t>(panelRowDue(*f.console, i, values[i]) << i);
    }
    return due;
}

// A panel row is printed only when what it shows can change: its value changed, or something
// was drawn on its text row from its column on. After one panel, one thing happens; then the
// rows due are those, and the next panel is the page a panel printed afresh would make.
TEST(StatisticsPanel, PrintsARowOnlyWhenWhatItShowsCanChange) {
    const struct {
        const char* name;
        float mapScale;
        void (*between)(ClimateFixture&);
        uint8_t due; // bit i: panel row i (rows 2, 3, 4, 5, 13, 14, 15, 16)
    } cases[] = {
        {"nothing", 1, [](ClimateFixture&) {}, 0},
        {"size 1: the box of the last column ends before the panel", 1,
         [](ClimateFixture& f) { drawCellBox(*f.console, *f.state, 100, 3, 9); }, 0},
        {"size 1: a box beside rows 13 to 16", 1,
         [](ClimateFixture& f) { drawCellBox(*f.console, *f.state, 99, 50, 9); }, 0},
        // Pitch 8: column 56 of row 2 covers pixels 453..461 of lines 21..29, text row 2.
        {"size 2: a box over the start of row 2", 2,
         [](ClimateFixture& f) { drawCellBox(*f.console, *f.state, 56, 2, 9); }, 0b1},
        // Pitch 40: column 11 of row 1 covers pixels 445..485 of lines 45..85, text rows 3 to
        // 6, up to column 61: the start of row 4, but not rows 3 and 5 from column 65.
        {"size 10: a box over the start of row 4", 10,
         [](ClimateFixture& f) { drawCellBox(*f.console, *f.state, 11, 1, 9); }, 0b100},
        // Column 12 of row 1 covers pixels 485..525: row 3 and 5 from column 65 too.
        {"size 10: a box over rows 3, 4 and 5", 10,
         [](ClimateFixture& f) { drawCellBox(*f.console, *f.state, 12, 1, 9); }, 0b1110},
        // Column 15 of row 0 covers pixels 605..639 of lines 5..45: the blank end of rows 2
        // and 3, painted black on black.
        {"size 10: a box that paints what was there", 10,
         [](ClimateFixture& f) { drawCellBox(*f.console, *f.state, 15, 0, 0); }, 0},
        {"size 10: the same box in colour", 10,
         [](ClimateFixture& f) { drawCellBox(*f.console, *f.state, 15, 0, 1); }, 0b11},
        {"a value that changes", 1, [](ClimateFixture& f) { f.state->extremes.lowAlt = -7; },
         0b1000000},
        {"two values that change", 1,
         [](ClimateFixture& f) {
             f.state->extremes.highTemp = 80;
             f.state->extremes.highTempAltitude = 30;
         },
         0b11},
        {"a value set to what it was", 1,
         [](ClimateFixture& f) { f.state->extremes.lowAltTemperature = 60; }, 0},
        {"a cell that ties every extreme", 1,
         [](ClimateFixture& f) {
             f.state->temperatureGrid.cells[9] = f.state->extremes.highTemp;
             f.state->altitudeGrid.cells[9] = f.state->extremes.highAlt;
             showAndUpdateExtremes(*f.console, *f.state, 9);
         },
         0},
        {"new colours", 1, [](ClimateFixture& f) { f.console->page.foregroundColour = 14; }, 0xFF},
        {"the page forgotten", 1, [](ClimateFixture& f) { forgetCells(f.console->page); }, 0xFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClimateFixture fixtures[] = {climateFixture(c.mapScale), climateFixture(c.mapScale)};
        for (ClimateFixture& f : fixtures) {
            startDisplayLoop(*f.console, *f.state);
            setCell(*f.state, 1, 60, 300);
            showAndUpdateExtremes(*f.console, *f.state, 1);
            showAndUpdateExtremes(*f.console, *f.state, 1);
            EXPECT_EQ(rowsDue(f), 0);
            c.between(f);
        }
        EXPECT_EQ(rowsDue(fixtures[0]), c.due);
        forgetCells(fixtures[1].console->page);
        for (ClimateFixture& f : fixtures) {
            showAndUpdateExtremes(*f.console, *f.state, 1);
        }
        EXPECT_TRUE(samePage(fixtures[0].console->page, fixtures[1].console->page));
        EXPECT_EQ(rowsDue(fixtures[0]), 0);
    }
}

// Over a whole run of the reveal at size 1, where no box reaches the panel, a row is due only
// in the pass after its value changed; at size 2, whose boxes run over the panel, also after a
// box was drawn there.
TEST(StatisticsPanel, InARunRowsAreDueWhenTheirValueChangesOrABoxCoversThem) {
    for (const float mapScale : {1.0f, 2.0f}) {
        SCOPED_TRACE(mapScale);
        auto f = julyMap(mapScale, 0, 1, 1);
        runDisplayPass(*f.console, *f.state);
        long due = 0, changed = 0;
        for (int pass = 2; pass <= 3000; ++pass) {
            const std::array<float, 8> before = panelValues(f.state->extremes);
            const ScreenPage& page = f.console->page;
            const auto blocks = page.blockVersions;
            runDisplayPass(*f.console, *f.state);
            const std::array<float, 8> after = panelValues(f.state->extremes);
            // What the boxes drew on the panel's text rows from column 57 on.
            bool covered = false;
            for (const int row : {2, 3, 4, 5, 13, 14, 15, 16}) {
                for (int block = 7; block < blocksPerRow; ++block) {
                    const int i = (row - 1) * blocksPerRow + block;
                    covered = covered || blocks[i] != page.blockVersions[i];
                }
            }
            const uint8_t rows = rowsDue(f);
            due += std::popcount(rows);
            for (int i = 0; i < 8; ++i) {
                changed += before[i] != after[i];
                if (!covered) {
                    ASSERT_EQ((rows >> i) & 1, before[i] != after[i] ? 1 : 0)
                        << "row " << i << " pass " << pass;
                }
            }
        }
        EXPECT_GE(due, changed);
        if (mapScale == 1) {
            EXPECT_EQ(due, changed);
            EXPECT_LT(due, 100) << "of 23992 rows printed before";
        } else {
            EXPECT_GT(due, changed);
        }
    }
}

TEST(StatisticsPanel, PrintsAgainOverABoxThatCoveredIt) {
    auto f = climateFixture(10);
    startDisplayLoop(*f.console, *f.state);
    showAndUpdateExtremes(*f.console, *f.state, 1);
    // Column 11 of row 1 at pitch 40 spans pixels 445..485 from y 45: panel rows 4 and 5.
    drawCellBox(*f.console, *f.state, 11, 1, 9);
    // Makes sure the box really covers the panel's area; otherwise the checks below would prove
    // nothing.
    ASSERT_EQ(pagePixel(f.console->page, 470, 70), 9);
    // Back to the values of the first print, so the same characters are printed again and a stale
    // record would skip them, leaving the box in place.
    f.state->extremes = Extremes{-1000, 0, 1000, 0, -5000, -5000, 5000, 5000};
    showAndUpdateExtremes(*f.console, *f.state, 1);
    EXPECT_EQ(textAt(f.console->page, 4, 58, 18), "Low Temp  = 1000  ");
    EXPECT_EQ(textAt(f.console->page, 5, 65, 4), " 0  ");
}

struct BoxCase {
    float mapScale;
    float column;
    float row;
    int left, top, right, bottom; // pixels covered, both ends included
};

TEST(DrawCellBox, PaintsABoxOnePixelWiderThanItsPitch) {
    // The left edge is 5 + column * 4 * scale and the top uses the row likewise: scale 1.5, column
    // 2, row 3 gives 17 and 23, and a pitch of 6 ends at 23 and 29.
    const BoxCase cases[] = {
        {1, 1, 1, 9, 9, 13, 13},    {1, 100, 100, 405, 405, 409, 409}, {1, 3, 2, 17, 13, 21, 17},
        {10, 1, 1, 45, 45, 85, 85}, {10, 10, 10, 405, 405, 445, 445},  {1.5f, 2, 3, 17, 23, 23, 29},
        {2, 1, 1, 13, 13, 21, 21},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mapScale << " " << c.column << "," << c.row);
        auto f = climateFixture(c.mapScale);
        drawCellBox(*f.console, *f.state, c.column, c.row, 6);
        const ScreenPage& page = f.console->page;
        int painted = 0;
        for (int y = 0; y < screenHeight; ++y) {
            for (int x = 0; x < screenWidth; ++x) {
                painted += pagePixel(page, x, y) != 0;
            }
        }
        // Both ends count, so pitch 4 paints 5 * 5 = 25 pixels; the two corners then catch a box
        // of the right size in the wrong place.
        EXPECT_EQ(painted, (c.right - c.left + 1) * (c.bottom - c.top + 1));
        EXPECT_EQ(pagePixel(page, c.left, c.top), 6);
        EXPECT_EQ(pagePixel(page, c.right, c.bottom), 6);
    }
}

TEST(DrawCellBox, RoundsItsColourAndSharesAnEdgeWithTheNextBox) {
    // Halves go to the even neighbour, 2.5 to 2 and 3.5 to 4, and 17 wraps round to 1, as there
    // are 16 colours.
    const struct {
        float colour;
        uint8_t index;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {13.4f, 13}, {4.6f, 5}, {17, 1}};
    for (const auto& c : cases) {
        auto f = climateFixture(1);
        drawCellBox(*f.console, *f.state, 1, 1, c.colour);
        EXPECT_EQ(pagePixel(f.console->page, 11, 11), c.index) << c.colour;
    }
    auto f = climateFixture(1);
    drawCellBox(*f.console, *f.state, 1, 1, 4);
    // The first box spans pixel columns 9 to 13 and this one 13 to 17, so they meet on column 13.
    drawCellBox(*f.console, *f.state, 2, 1, 9);
    EXPECT_EQ(pagePixel(f.console->page, 12, 11), 4);
    EXPECT_EQ(pagePixel(f.console->page, 13, 11), 9); // the later box wins the shared column
    EXPECT_EQ(pagePixel(f.console->page, 17, 11), 9);
}

} // namespace
