// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "generator/display_loop.h"

#include "console/drawing.h"
#include "console/scripted_keys.h"
#include "console/text_console.h"
#include "support/climate_fixture.h"
#include "support/page_reading.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool blankPage(const ScreenPage& page) {
    for (int i = 0; i < pageWords; ++i) {
        if (pageWord(page, i) != 0) {
            return false;
        }
    }
    return true;
}

TEST(StartDisplayLoop, ClearsTheScreenAndSetsTheStartingExtremes) {
    auto f = climateFixture(1);
    printText(*f.console, "question", true);
    fillBox(*f.console, 0, 0, 639, 479, 4);
    f.state->extremes.highTempAltitude = 7; // not assigned by the loop
    f.state->extremes.lowTempAltitude = -7;
    startDisplayLoop(*f.console, *f.state);
    EXPECT_TRUE(blankPage(f.console->page));
    const Extremes& e = f.state->extremes;
    EXPECT_EQ(e.highTemp, -1000);
    EXPECT_EQ(e.lowTemp, 1000);
    EXPECT_EQ(e.highAlt, -5000);
    EXPECT_EQ(e.highAltTemperature, -5000);
    EXPECT_EQ(e.lowAlt, 5000);
    EXPECT_EQ(e.lowAltTemperature, 5000);
    EXPECT_EQ(e.highTempAltitude, 7);
    EXPECT_EQ(e.lowTempAltitude, -7);
}

TEST(PollMapKey, SwitchesOnExactlyTheFourKeys) {
    const struct {
        std::string key;
        float before;
        float after;
    } cases[] = {{"t", 1, 0}, {"T", 1, 0}, {"a", 0, 1}, {"A", 0, 1},    {"x", 1, 1},
                 {"x", 7, 7}, {" ", 0, 0}, {"", 2, 2},  {"a", 0.5f, 1}, {"t", 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        auto f = climateFixture(1);
        f.state->parameters.mapMode = c.before;
        queueKeys(*f.console, c.key);
        pollMapKey(*f.console, *f.state);
        EXPECT_EQ(f.state->parameters.mapMode, c.after);
    }
    // A key with only an extended code reads as two characters, the first a zero byte, and
    // matches nothing: scan code 20 would be "t" if its zero were dropped.
    auto f = climateFixture(1);
    f.state->parameters.mapMode = 1;
    storeKey(f.console->keys, KeyPress{0, 't'});
    pollMapKey(*f.console, *f.state);
    EXPECT_EQ(f.state->parameters.mapMode, 1);
}

TEST(DisplayPass, TakesOneKeyAPassAndActsOnItInThatPass) {
    auto f = julyMap(1, 1);
    // x then t during a sweep: the next pass reads x and sweeps again, t takes effect after.
    queueKeys(*f.console, "xt");
    runDisplayPass(*f.console, *f.state);
    EXPECT_EQ(f.state->parameters.mapMode, 1);
    EXPECT_EQ(f.state->cellIndex, 10000);
    EXPECT_EQ(countMarks(*f.state), 0);
    runDisplayPass(*f.console, *f.state);
    EXPECT_EQ(f.state->parameters.mapMode, 0);
    EXPECT_EQ(countMarks(*f.state), 1);
    // "a" read at the top of a pass makes that pass a sweep.
    queueKeys(*f.console, "a");
    runDisplayPass(*f.console, *f.state);
    EXPECT_EQ(f.state->parameters.mapMode, 1);
    EXPECT_EQ(countMarks(*f.state), 1);
    EXPECT_EQ(textAt(f.console->page, 28, 1, 7), "  10000");
}

TEST(DisplayPass, WithNoMapChosenOnlyReadsTheKeyboard) {
    for (float mode : {2.0f, 0.5f, -1.0f}) {
        SCOPED_TRACE(mode);
        auto f = julyMap(1, mode);
        const uint32_t random = f.console->numbers.randomState;
        for (int pass = 0; pass < 20; ++pass) {
            runDisplayPass(*f.console, *f.state);
        }
        queueKeys(*f.console, "x");
        runDisplayPass(*f.console, *f.state);
        EXPECT_TRUE(blankPage(f.console->page));
        EXPECT_EQ(f.console->numbers.randomState, random);
        EXPECT_EQ(f.state->cellIndex, 0);
        // Then "t" starts the temperature map in the same pass.
        queueKeys(*f.console, "t");
        runDisplayPass(*f.console, *f.state);
        EXPECT_EQ(countMarks(*f.state), 1);
        EXPECT_FALSE(blankPage(f.console->page));
    }
}

TEST(DisplayPass, PaintsAtMostTheBoxesItIsSaidToPaint) {
    // The bound is what climate-snapshot checks a GIF's length by before a run: whatever the
    // map, a pass paints no more than a sweep, which paints a box for each of its cells.
    const struct {
        float mapScale;
        float mapMode;
        long sweep; // the boxes of a sweep at that scale
    } cases[] = {{1, 1, 10000}, {1.5f, 1, 66 * 66}, {2, 1, 2500}, {3, 1, 33 * 33},
                 {10, 1, 100},  {1, 0, 10000},      {10, 0, 100}, {1, 2, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "scale " << c.mapScale << ", map " << c.mapMode);
        auto f = julyMap(c.mapScale, c.mapMode);
        const long painted = c.mapMode == 1 ? c.sweep : c.mapMode == 0 ? 1 : 0;
        long count = 0;
        f.console->services.cellBoxPainted = [&] { ++count; };
        for (int pass = 0; pass < 2; ++pass) {
            count = 0;
            runDisplayPass(*f.console, *f.state);
            EXPECT_EQ(count, painted);
        }
        EXPECT_EQ(mostCellBoxesInPass(f.state->parameters), c.sweep);
    }
}

TEST(DisplayLoop, RunsUntilAStopArrives) {
    auto f = julyMap(1, 0);
    int passes = 0;
    f.console->services.sleepMilliseconds = [&](unsigned) {
        // readKey yields once a pass; stop in the middle of the 50th.
        if (++passes == 50) {
            ControlRequests(f.console->flags).requestStop();
        }
    };
    f.console->answers.runLogic([&] { runDisplayLoop(*f.console, *f.state); });
    EXPECT_TRUE(ControlRequests(f.console->flags).logicFinished());
    EXPECT_EQ(countMarks(*f.state), 49);
}

} // namespace
