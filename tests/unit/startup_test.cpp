// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "generator/startup.h"

#include "console/text_console.h"
#include "support/page_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// Runs the startup dialogue with scripted keys and checks the printed questions, the stored
// answers and the state derived from them. A test builds a Dialogue, may alter its console or
// state, and calls run(); after that the screen, the parameters, the base temperature and the
// random state can be read. The texts here stop before the "? " that follows them on the screen.
// When the typed keys run out a stop is requested, so a script that is too short ends the run
// instead of hanging it.
const char* const questionTexts[5] = {
    " Month -",
    " Map =",
    " 32 Line =",
    " Mt Dots =",
    " Map Size (1-Large 2-Medium 4-Small 5-Tiny 10-V.Tiny) =",
};

// A console whose clock stands at `clockMs` and whose keyboard types `keys` one key whenever
// the number entry waits; once they run out it closes the window.
struct Dialogue {
    std::unique_ptr<Console> console = std::make_unique<Console>();
    std::unique_ptr<ClimateState> state = std::make_unique<ClimateState>();
    std::string keys;
    size_t next = 0;
    // Set only when runStartupDialogue returns normally. A stop leaves it false, although status
    // is 0 in both cases.
    bool finished = false;
    int status = -1;

    Dialogue(std::string typed, uint32_t clockMs = 0) : keys(std::move(typed)) {
        console->services = stillServices(clockMs);
        setClockBase(*console, 0, clockMs);
        // The callback captures this, so a Dialogue must stay where it was built; after a move it
        // would still read the keys of the old object.
        console->services.waitForKey = [this] {
            if (next == keys.size()) {
                ControlRequests(console->flags).requestStop();
                return;
            }
            storeKey(console->keys, {static_cast<uint8_t>(keys[next++]), 0});
        };
    }
    Dialogue& run() {
        status = console->answers.runLogic([this] {
            runStartupDialogue(*console, *state);
            finished = true;
        });
        return *this;
    }
    const MapParameters& parameters() const { return state->parameters; }
};

bool rowsAreBlack(const ScreenPage& page, int fromRow) {
    // Text rows count from 1 and are 16 pixels high, so row 6 begins at y = 80.
    for (int y = (fromRow - 1) * 16; y < screenHeight; ++y) {
        for (int x = 0; x < screenWidth; ++x) {
            if (pagePixel(page, x, y) != 0) {
                return false;
            }
        }
    }
    return true;
}

TEST(StartupDialogue, AsksTheFiveQuestionsOneBelowTheOther) {
    Dialogue dialogue("7\r0\r1\r1\r1\r");
    dialogue.run();
    ASSERT_TRUE(dialogue.finished);
    const ScreenPage& page = dialogue.console->page;
    const char* answers[5] = {"7", "0", "1", "1", "1"};
    for (int q = 0; q < 5; ++q) {
        SCOPED_TRACE(q + 1);
        const std::string expected = std::string(questionTexts[q]) + "? " + answers[q];
        // Comparing all 80 columns also catches anything printed to the right of the answer.
        EXPECT_EQ(textAt(page, q + 1, 1, 80), expected + std::string(80 - expected.size(), ' '));
    }
    EXPECT_EQ(std::string(questionTexts[4]).size(), 55u);
    EXPECT_EQ(std::string(questionTexts[0]).back(), '-');
    EXPECT_TRUE(rowsAreBlack(page, 6));
    // Five accepted answers have moved the cursor down from row 1 to row 6.
    EXPECT_EQ(page.cursorRow, 6);
    EXPECT_EQ(page.cursorColumn, 1);
    EXPECT_EQ(page.shared.height.load(), 480) << "asked on the graphics screen";

    const MapParameters& p = dialogue.parameters();
    EXPECT_EQ(p.month, 7);
    EXPECT_EQ(p.mapMode, 0);
    EXPECT_EQ(p.freezeLine, 1);
    EXPECT_EQ(p.mountainDots, 1);
    EXPECT_EQ(p.mapScale, 1);
    EXPECT_EQ(dialogue.state->baseTemperature, 95);
    EXPECT_EQ(dialogue.status, 0);
}

TEST(StartupDialogue, QuestionsStartOnAFreshBlackScreen) {
    Dialogue dialogue("\r\r\r\r\r");
    // Without a clearing of the screen this text would show through behind the first question.
    printText(dialogue.console->page, "left over from the text screen", true);
    dialogue.run();
    EXPECT_EQ(textAt(dialogue.console->page, 1, 1, 12), " Month -?   ");
    // 55 characters of question, the question mark and two blanks make 58; an empty answer prints
    // nothing.
    EXPECT_EQ(textAt(dialogue.console->page, 5, 1, 58), std::string(questionTexts[4]) + "?  ");
}

TEST(StartupDialogue, AnswersOtherThanTheSizeAreKeptAsTyped) {
    Dialogue dialogue("13\r7\r2\r-1\r4\r");
    dialogue.run();
    const MapParameters& p = dialogue.parameters();
    // Month 13 stays in the parameters although the table has no such month; the base temperature
    // for it is 0.
    EXPECT_EQ(p.month, 13);
    EXPECT_EQ(p.mapMode, 7);
    EXPECT_EQ(p.freezeLine, 2);
    EXPECT_EQ(p.mountainDots, -1);
    EXPECT_EQ(p.mapScale, 4);
    EXPECT_EQ(dialogue.state->baseTemperature, 0);
}

TEST(StartupDialogue, MapSizeIsForcedIntoOneToTen) {
    struct Case {
        const char* typed;
        float mapScale;
    };
    // Values below 1 become 1, values above 10 become 10, and what lies between keeps its
    // fraction: 2.5 is not rounded. An empty answer counts as 0 and so ends up as 1.
    const Case cases[] = {
        {"0", 1},      {"-5", 1},       {"0.999", 1},  {"", 1},  {"11", 10},
        {"500", 10},   {"10", 10},      {"1", 1},      {"3", 3}, {"2.5", 2.5f},
        {"1.6", 1.6f}, {"9.99", 9.99f}, {"10.01", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Dialogue dialogue(std::string("1\r0\r0\r0\r") + c.typed + "\r");
        dialogue.run();
        ASSERT_TRUE(dialogue.finished);
        EXPECT_EQ(dialogue.parameters().mapScale, c.mapScale);
    }
}

TEST(StartupDialogue, MonthTable) {
    // Entry 0 only fills the slot, so that the month can index the table directly; the loop starts
    // at 1.
    const float table[13] = {0, 50, 54, 61, 70, 81, 89, 95, 98, 90, 81, 70, 60};
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(monthBaseTemperature(static_cast<float>(month)), table[month]) << month;
    }
    // Only the exact whole numbers 1 to 12 match. 12.000001f and 0.99999994f are the floats right
    // next to 12 and 1, and a NaN equals nothing, so these all give 0.
    for (float month : {13.0f, 0.0f, -0.0f, -1.0f, 1.5f, 2.5f, 12.000001f, 0.99999994f,
                        std::nanf(""), INFINITY}) {
        EXPECT_EQ(monthBaseTemperature(month), 0) << month;
    }
    struct Typed {
        const char* month;
        float base;
    };
    const Typed typed[] = {{"8", 98}, {"12", 60}, {"", 0}, {"1.5", 0}, {"5", 81}, {"10", 81}};
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.month);
        Dialogue dialogue(std::string(t.month) + "\r0\r0\r0\r1\r");
        dialogue.run();
        EXPECT_EQ(dialogue.state->baseTemperature, t.base);
    }
}

TEST(StartupDialogue, StopDuringAQuestionEndsTheProgramThere) {
    // One answer for five questions: the stop comes while the second question waits for its key.
    Dialogue dialogue("7\r");
    dialogue.run();
    EXPECT_FALSE(dialogue.finished);
    EXPECT_EQ(dialogue.status, 0);
    EXPECT_TRUE(ControlRequests(dialogue.console->flags).logicFinished());
    const ScreenPage& page = dialogue.console->page;
    EXPECT_EQ(textAt(page, 1, 1, 12), " Month -? 7 ");
    EXPECT_EQ(textAt(page, 2, 1, 8), " Map =? ");
    EXPECT_TRUE(rowsAreBlack(page, 3)) << "nothing more is printed";
    // No later step ran: neither the size clamp nor the month look-up.
    EXPECT_EQ(dialogue.parameters().month, 7);
    // The clamp would have turned this 0 into 1, and the look-up would have given 95 for month 7.
    EXPECT_EQ(dialogue.parameters().mapScale, 0);
    EXPECT_EQ(dialogue.state->baseTemperature, 0);
}

TEST(StartupDialogue, SeedsTheRandomSequenceFromTheClock) {
    for (uint32_t clockMs : {0u, 28u, 43200000u, 45296789u, 86399990u}) {
        SCOPED_TRACE(clockMs);
        Dialogue dialogue("\r\r\r\r\r", clockMs);
        dialogue.run();
        Console reference;
        reference.services = stillServices(clockMs);
        setClockBase(reference, 0, clockMs);
        seedRandom(reference, static_cast<double>(clockSeconds(reference)));
        // Equal states also show that the dialogue draws no random number after seeding.
        EXPECT_EQ(dialogue.console->numbers.randomState, reference.numbers.randomState);
    }
    Dialogue noon("\r\r\r\r\r", 43200000);
    noon.run();
    // The reference above relies on the console's own clock and seeding functions, so a change in
    // them could go unnoticed there. This fixed state for noon, 43200000 ms, catches it.
    EXPECT_EQ(noon.console->numbers.randomState, 0x58E500u);
}

TEST(StartupDialogue, StartsFromZeroedGridsAndScalars) {
    Dialogue dialogue("\r\r\r\r\r");
    // The old values include one in cell 10000, the last of a grid, so a clearing that stops short
    // is caught.
    dialogue.state->altitudeGrid.cells[17] = 5;
    dialogue.state->temperatureGrid.cells[10000] = 6;
    dialogue.state->visitedGrid.cells[1] = 1;
    dialogue.state->parameters.freezeLine = 1;
    dialogue.state->visitedCount = 9;
    dialogue.run();
    for (const CellGrid* grid : {&dialogue.state->altitudeGrid, &dialogue.state->temperatureGrid,
                                 &dialogue.state->visitedGrid}) {
        for (float cell : grid->cells) {
            ASSERT_EQ(cell, 0);
        }
    }
    EXPECT_EQ(dialogue.parameters().freezeLine, 0);
    EXPECT_EQ(dialogue.state->visitedCount, 0);
}

} // namespace
