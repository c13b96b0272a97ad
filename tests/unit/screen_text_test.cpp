// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/screen_text.h"

#include "console/control.h"
#include "console/drawing.h"
#include "console/scripted_keys.h"
#include "console/text_console.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

struct Machine {
    std::unique_ptr<Console> console = std::make_unique<Console>();
    std::unique_ptr<ClimateState> state = std::make_unique<ClimateState>();
    ScreenSpeech speech;
    std::vector<std::string> heard;

    Machine() {
        console->services = stillServices(43200000);
        setClockBase(*console, 0, 43200000);
    }

    void look(bool paused, double nowMs) {
        for (std::string& line :
             nextSpeech(speech, console->page, {console->numbers.readingNumber, paused, nowMs})) {
            heard.push_back(std::move(line));
        }
    }
};

TEST(ShownRowText, PrintedCharactersOnlyWithTrailingBlanksDropped) {
    auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    setGraphicsScreen(*console);
    EXPECT_EQ(shownRowText(console->page, 1), "");
    setTextCursor(*console, 3, 5);
    printText(*console, "High Temp = ", false);
    printNumberItem(*console, -6);
    EXPECT_EQ(shownRowText(console->page, 3), "    High Temp = -6");
    // A box drawn over a character leaves a blank in its place; the rest still reads.
    fillBox(*console, 4 * 8, 2 * 16, 4 * 8 + 7, 2 * 16 + 15, 4);
    EXPECT_EQ(shownRowText(console->page, 3), "     igh Temp = -6");
    clearScreen(*console);
    EXPECT_EQ(shownRowText(console->page, 3), "");
}

// The questions through the real dialogue: each asked, each answer as typed, then accepted
// (looked at while the entry waits for a key and once it has accepted one).
TEST(ScreenSpeech, TellsEachQuestionTheTypedAnswerAndTheAcceptedLine) {
    Machine machine;
    ScriptedKeys keys{"7\r1\b0\r\r\r10\r"};
    machine.console->services.waitForKey = typeWhenAsked(*machine.console, keys);
    const auto typeNext = machine.console->services.waitForKey;
    machine.console->services.waitForKey = [&] {
        machine.look(false, 0);
        typeNext();
    };
    machine.console->services.numberAccepted = [&] { machine.look(false, 0); };
    machine.console->answers.runLogic(
        [&] { prepareRun(*machine.console, *machine.state, [] { stopProgram(); }); });
    machine.look(false, 0);
    const std::vector<std::string> expected = {
        "Month -?",
        "7",
        "Month -? 7",
        "Map =?",
        "1",
        "Map =?",
        "0",
        "Map =? 0",
        "32 Line =?",
        "32 Line =?",
        "Mt Dots =?",
        "Mt Dots =?",
        "Map Size (1-Large 2-Medium 4-Small 5-Tiny 10-V.Tiny) =?",
        "1",
        "0",
        "Map Size (1-Large 2-Medium 4-Small 5-Tiny 10-V.Tiny) =? 10"};
    EXPECT_EQ(machine.heard, expected);
    EXPECT_FALSE(machine.console->numbers.readingNumber);
}

// The map: the screen's text when it changed and a report is due, and at once on a pause.
TEST(ScreenSpeech, TellsTheScreenEveryFewSecondsAndAtOnceOnAPause) {
    Machine machine;
    ScriptedKeys keys{"7\r0\r0\r0\r10\r"};
    machine.console->services.waitForKey = typeWhenAsked(*machine.console, keys);
    machine.console->services.numberAccepted = [&] { machine.look(false, 0); };
    machine.console->answers.runLogic([&] {
        prepareRun(*machine.console, *machine.state);
        startDisplayLoop(*machine.console, *machine.state);
        stopProgram();
    });
    Console& console = *machine.console;
    const auto screenLines = [&] {
        std::vector<std::string> lines;
        for (int row = 1; row <= textRows; ++row) {
            std::string text = shownRowText(console.page, row);
            const size_t first = text.find_first_not_of(' ');
            if (first != std::string::npos) {
                lines.push_back(text.substr(first));
            }
        }
        return lines;
    };
    const auto pass = [&] {
        console.answers.runLogic([&] { runDisplayPass(console, *machine.state); });
    };
    machine.heard.clear();
    pass();
    machine.look(false, 1000);
    const std::vector<std::string> first = screenLines();
    ASSERT_EQ(machine.heard, first);
    ASSERT_EQ(first.front().rfind("High Temp =", 0), 0u) << first.front();
    ASSERT_EQ(first.back(), "0"); // the count of cells revealed before this pass

    // Changed, but told again only after the interval.
    machine.heard.clear();
    pass();
    machine.look(false, 1000 + screenReportMilliseconds - 1);
    EXPECT_TRUE(machine.heard.empty());
    machine.look(false, 1000 + screenReportMilliseconds);
    EXPECT_EQ(machine.heard, screenLines());
    EXPECT_EQ(machine.heard.back(), "1");

    // Unchanged: nothing, however long; a pause tells it at once, once.
    machine.heard.clear();
    machine.look(false, 1000 + 3 * screenReportMilliseconds);
    EXPECT_TRUE(machine.heard.empty());
    machine.look(true, 1000 + 3 * screenReportMilliseconds + 1);
    EXPECT_EQ(machine.heard, screenLines());
    machine.heard.clear();
    pass();
    machine.look(true, 1000 + 9 * screenReportMilliseconds);
    EXPECT_TRUE(machine.heard.empty());
}

} // namespace
