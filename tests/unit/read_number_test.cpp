// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/number_prompt.h"
#include "console/numbers.h"
#include "console/text_console.h"
#include "support/page_reading.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

std::vector<KeyPress> keysOf(std::string_view typed) {
    std::vector<KeyPress> keys;
    for (char c : typed) {
        keys.push_back(KeyPress{static_cast<uint8_t>(c), 0});
    }
    return keys;
}

// A console whose keyboard plays a script: each time readNumber finds no key waiting, the
// next scripted key is stored; when the script runs out the window is closed.
struct ScriptedConsole {
    std::unique_ptr<Console> console = std::make_unique<Console>();
    std::vector<KeyPress> script;
    size_t next = 0;
    int waits = 0;
    int waitsWithoutCursor = 0; // waits at which the cell at the cursor was not inverted
    std::vector<std::pair<double, double>> tones;
    std::vector<unsigned> sleeps; // the ones that are not just a yield

    explicit ScriptedConsole(std::vector<KeyPress> keys) : script(std::move(keys)) {
        console->services = stillServices(0);
        console->services.waitForKey = [this] {
            ++waits;
            if (!cursorCellInverted()) {
                ++waitsWithoutCursor;
            }
            if (next < script.size()) {
                storeKey(console->keys, script[next++]);
            } else {
                ControlRequests(console->flags).requestStop();
            }
        };
        console->services.playTone = [this](double hertz, double seconds) {
            tones.emplace_back(hertz, seconds);
        };
        console->services.sleepMilliseconds = [this](unsigned ms) {
            if (ms != 0) {
                sleeps.push_back(ms);
            }
        };
        setGraphicsScreen(*console);
    }
    // The services' callbacks point back at this record.
    ScriptedConsole(const ScriptedConsole&) = delete;
    ScriptedConsole& operator=(const ScriptedConsole&) = delete;

    // The cell at the cursor, blank before the entry reaches it, shows solid foreground.
    bool cursorCellInverted() const {
        const ScreenPage& page = console->page;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 8; ++x) {
                if (pagePixel(page, (page.cursorColumn - 1) * 8 + x,
                              (page.cursorRow - 1) * 16 + y) != 15) {
                    return false;
                }
            }
        }
        return true;
    }

    float read(int row, int column, std::string_view prompt) {
        setTextCursor(*console, row, column);
        printText(*console, prompt, false);
        return readNumber(*console);
    }
};

// A page showing the prompt and an entry printed in one go, then the line ended: what Enter
// must leave behind, pixel for pixel.
std::unique_ptr<Console> composedAnswer(int row, int column, std::string_view prompt,
                                        std::string_view entry, bool lineEnd = true) {
    auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    setGraphicsScreen(*console);
    setTextCursor(*console, row, column);
    printText(*console, prompt, false);
    printText(*console, entry, lineEnd);
    return console;
}

void expectSamePage(const ScreenPage& page, const ScreenPage& wanted) {
    int differing = 0;
    for (int i = 0; i < pageWords; ++i) {
        differing += pageWord(page, i) != pageWord(wanted, i);
    }
    EXPECT_EQ(differing, 0) << "8-pixel words differ";
    EXPECT_EQ(page.cursorRow, wanted.cursorRow);
    EXPECT_EQ(page.cursorColumn, wanted.cursorColumn);
    EXPECT_EQ(page.cursorHeld, wanted.cursorHeld);
}

struct TypingCase {
    std::string keys;
    std::string shown; // the entry left on screen
    float value;
};

const TypingCase typingCases[] = {
    {"\r", "", 0.0f},
    {"-\r", "-", 0.0f},
    {"05\r", "0", 0.0f},
    {"1.23456789\r", "1.2345678", 1.2345678f},
    {"3E38\r", "3E38", 3e38f},
    {"4E38\r", "4E3", 4000.0f},
    {"1D5\r", "15", 15.0f},
    {"&HFF\r", "&HFF", 255.0f},
    {"&hff\r", "&hff", 255.0f},
    {"12,3\r", "123", 123.0f},
    {"\"-2.5\"7\r", "\"-2.5\"", -2.5f},
    {"0.5E-45\r", "0.5E-4", 0.5e-4f},
    {"1.401297E-45\r", "1.401297E-4", 1.401297e-4f},
    {"12345678.00\r", "12345678.0", 12345678.0f},
    {"1E-\r", "1E-", 1.0f},
    // Refused characters vanish without a trace.
    {"1x+ ,\"2\x1b\r", "12", 12.0f},
    {std::string("1\0"
                 "2\r",
                 4),
     "12", 12.0f},
    {"1\xdb"
     "2\r",
     "12", 12.0f},
    // Backspace: what remains on screen is what Enter gives.
    {"\b\b7\r", "7", 7.0f},
    {"12\b\r", "1", 1.0f},
    {"25\b\r", "2", 2.0f},
    {"5\b\r", "", 0.0f},
    {"-5\b\r", "-", 0.0f},
    {"1.5E3\b\r", "1.5E", 1.5f},
    {"1.5E3\b\b\r", "1.5", 1.5f},
    {"&HFF\b\r", "&HF", 15.0f},
    {"12\b\b\b3\r", "3", 3.0f},
    {"0\b5\r", "5", 5.0f},
    // Tab feeds blanks, each refused.
    {"12\t3\r", "123", 123.0f},
    {"\t\r", "", 0.0f},
    {"1234567\t8\t\r", "12345678", 12345678.0f},
    // Other control keys are ignored.
    {"1\n\v\f\x1c\x1d\x1e\x1f"
     "2\r",
     "12", 12.0f},
    // Typing on after the limits: the 40th digit and everything after it are refused.
    {std::string(300, '1') + "\r", std::string(39, '1'),
     111111111111111111111111111111111111111.0f},
};

TEST(ReadNumber, ReturnsTheValueShownAndLeavesTheEntryOnScreen) {
    for (const TypingCase& c : typingCases) {
        SCOPED_TRACE(c.shown);
        ScriptedConsole typing(keysOf(c.keys));
        const float value = typing.read(1, 1, "? ");
        EXPECT_EQ(std::bit_cast<uint32_t>(value), std::bit_cast<uint32_t>(c.value))
            << "got " << value << ", want " << c.value;
        EXPECT_EQ(textAt(typing.console->page, 1, 1, static_cast<int>(c.shown.size()) + 3),
                  "? " + c.shown + " ");
        EXPECT_EQ(typing.console->page.cursorRow, 2);
        EXPECT_EQ(typing.console->page.cursorColumn, 1);
        // Nothing else on the page: no trace of refused characters or of the input cursor.
        expectSamePage(typing.console->page, composedAnswer(1, 1, "? ", c.shown)->page);
        EXPECT_EQ(typing.waitsWithoutCursor, 0);
        EXPECT_EQ(typing.next, typing.script.size()) << "Enter ended the entry early";
        EXPECT_FALSE(typing.console->answers.stopRequested());
    }
}

TEST(ReadNumber, SkipsKeysWithoutACharacter) {
    ScriptedConsole typing({{'1', 2}, {0, 75}, {0, 72}, {'2', 3}, {0, 83}, {13, 28}});
    EXPECT_EQ(typing.read(1, 1, "? "), 12.0f);
    expectSamePage(typing.console->page, composedAnswer(1, 1, "? ", "12")->page);
}

TEST(ReadNumber, CtrlGSoundsTheBellAndChangesNothing) {
    ScriptedConsole typing(keysOf("1\a2\r"));
    EXPECT_EQ(typing.read(1, 1, "? "), 12.0f);
    ASSERT_EQ(typing.tones.size(), 1u);
    EXPECT_EQ(typing.tones[0].first, 783.99);
    EXPECT_EQ(typing.tones[0].second, 0.2);
    EXPECT_EQ(typing.sleeps, std::vector<unsigned>{250});
    expectSamePage(typing.console->page, composedAnswer(1, 1, "? ", "12")->page);
}

TEST(ReadNumber, ShowsTheInputCursorOnlyWhileWaiting) {
    ScriptedConsole typing(keysOf("7\r"));
    typing.read(1, 1, "? ");
    EXPECT_EQ(typing.waits, 2);
    EXPECT_EQ(typing.waitsWithoutCursor, 0);
    // After Enter neither the cell behind the entry nor the new cursor cell is inverted.
    EXPECT_EQ(textAt(typing.console->page, 1, 4, 1), " ");
    EXPECT_EQ(textAt(typing.console->page, 2, 1, 1), " ");
    EXPECT_FALSE(typing.cursorCellInverted());
}

TEST(ReadNumber, EntryRunsOnToTheNextRowAndBackspaceTakesItBack) {
    // "? " fills columns 75 and 76; the entry has four cells left on the row.
    ScriptedConsole typing(keysOf("123456x\b\b\b\r"));
    EXPECT_EQ(typing.read(1, 75, "? "), 123.0f);
    EXPECT_EQ(textAt(typing.console->page, 1, 75, 6), "? 123 ");
    EXPECT_EQ(textAt(typing.console->page, 2, 1, 3), "   ");
    expectSamePage(typing.console->page, composedAnswer(1, 75, "? ", "123")->page);

    ScriptedConsole wrapped(keysOf("123456x\r"));
    EXPECT_EQ(wrapped.read(1, 75, "? "), 123456.0f);
    EXPECT_EQ(textAt(wrapped.console->page, 1, 75, 6), "? 1234");
    EXPECT_EQ(textAt(wrapped.console->page, 2, 1, 3), "56 ");
    EXPECT_EQ(wrapped.console->page.cursorRow, 3);
    EXPECT_EQ(wrapped.console->page.cursorColumn, 1);
    expectSamePage(wrapped.console->page, composedAnswer(1, 75, "? ", "123456")->page);
}

TEST(ReadNumber, EntryFillingTheLastColumnEndsOnTheNextRow) {
    ScriptedConsole typing(keysOf("1234\r"));
    EXPECT_EQ(typing.read(1, 75, "? "), 1234.0f);
    EXPECT_EQ(textAt(typing.console->page, 1, 75, 6), "? 1234");
    EXPECT_EQ(typing.console->page.cursorRow, 2);
    EXPECT_EQ(typing.console->page.cursorColumn, 1);
    expectSamePage(typing.console->page, composedAnswer(1, 75, "? ", "1234")->page);
}

TEST(ReadNumber, EnterOnTheLastScrollingRowScrollsTheAnswerUp) {
    ScriptedConsole typing(keysOf("42x\r"));
    EXPECT_EQ(typing.read(29, 1, "? "), 42.0f);
    EXPECT_EQ(textAt(typing.console->page, 28, 1, 5), "? 42 ");
    EXPECT_EQ(textAt(typing.console->page, 29, 1, 5), "     ");
    EXPECT_EQ(typing.console->page.cursorRow, 29);
    EXPECT_EQ(typing.console->page.cursorColumn, 1);
    expectSamePage(typing.console->page, composedAnswer(29, 1, "? ", "42")->page);
}

TEST(ReadNumber, RedrawAfterAScrollingEntryComposesFromThePageBeforeIt) {
    // The eighth digit wraps off row 29 and scrolls the page; Backspace redraws the page from
    // its state before the entry, so the row that scrolled away comes back.
    ScriptedConsole typing(keysOf("12345678"));
    setTextCursor(*typing.console, 1, 1);
    printText(*typing.console, "top", false);
    typing.read(29, 72, "? ");
    EXPECT_EQ(textAt(typing.console->page, 1, 1, 3), "   ");
    EXPECT_EQ(textAt(typing.console->page, 28, 72, 9), "? 1234567");
    EXPECT_EQ(textAt(typing.console->page, 29, 1, 1), "8"); // column 2 holds the cursor

    ScriptedConsole erased(keysOf("12345678x\b"));
    setTextCursor(*erased.console, 1, 1);
    printText(*erased.console, "top", false);
    erased.read(29, 72, "? ");
    EXPECT_EQ(textAt(erased.console->page, 1, 1, 3), "top");
    EXPECT_EQ(textAt(erased.console->page, 28, 72, 9), "         ");
    EXPECT_EQ(textAt(erased.console->page, 29, 72, 8), "? 123456"); // column 80 holds the cursor
    EXPECT_EQ(textAt(erased.console->page, 30, 1, 2), "  ");
    EXPECT_EQ(erased.console->page.cursorRow, 29);
    EXPECT_EQ(erased.console->page.cursorColumn, 80);
    EXPECT_TRUE(erased.console->page.cursorHeld);
}

// Letters in every cell, different from row to row, so that a redraw that put back too little,
// or the wrong rows, shows.
void fillWithLetters(Console& console) {
    for (int row = 1; row <= textRows; ++row) {
        std::string letters;
        for (int column = 1; column <= textColumns; ++column) {
            letters += static_cast<char>('a' + (row * 7 + column) % 26);
        }
        setTextCursor(console, row, 1);
        printText(console, letters, false);
    }
}

TEST(ReadNumber, RedrawsOnAFullPageGiveTheAnswerAsIfTypedWithoutAMistake) {
    // 23 digits with refusals, Backspace back to three, a Tab, a refused sign and one more digit:
    // the entry wraps (and scrolls the page, near the bottom) and comes back.
    const std::string keys = "1234567x8901234567890123x" + std::string(20, '\b') + "\t+5\r";
    const std::pair<int, int> starts[] = {{1, 1}, {5, 70}, {29, 75}, {30, 60}, {30, 79}};
    for (const auto& [row, column] : starts) {
        SCOPED_TRACE(testing::Message() << row << "," << column);
        ScriptedConsole typing(keysOf(keys));
        fillWithLetters(*typing.console);
        EXPECT_EQ(typing.read(row, column, "? "), 1235.0f);

        auto wanted = std::make_unique<Console>();
        wanted->services = stillServices(0);
        setGraphicsScreen(*wanted);
        fillWithLetters(*wanted);
        setTextCursor(*wanted, row, column);
        printText(*wanted, "? ", false);
        printText(*wanted, "1235", true);
        expectSamePage(typing.console->page, wanted->page);
    }
}

TEST(ReadNumber, StopRequestEndsTheWaitAtOnce) {
    ScriptedConsole typing(keysOf("12"));
    typing.read(1, 1, "? ");
    EXPECT_TRUE(typing.console->answers.stopRequested());
    EXPECT_EQ(typing.waits, 3);
    EXPECT_EQ(textAt(typing.console->page, 1, 1, 4), "? 12");
    // No line end: nothing more is printed.
    EXPECT_EQ(typing.console->page.cursorRow, 1);
    EXPECT_EQ(typing.console->page.cursorColumn, 5);
}

TEST(ReadNumber, StopRequestWinsOverAWaitingKey) {
    ScriptedConsole typing(keysOf("1"));
    typing.console->services.waitForKey = [&typing] {
        ++typing.waits;
        storeKey(typing.console->keys,
                 KeyPress{static_cast<uint8_t>(typing.waits == 1 ? '1' : '2'), 0});
        if (typing.waits == 2) {
            ControlRequests(typing.console->flags).requestStop();
        }
    };
    typing.read(1, 1, "? ");
    EXPECT_EQ(typing.waits, 2);
    EXPECT_EQ(textAt(typing.console->page, 1, 1, 3), "? 1");
    EXPECT_EQ(textAt(typing.console->page, 1, 5, 1), " ");
}

TEST(ReadNumber, DoesNothingWhileAnErrorIsPending) {
    ScriptedConsole typing(keysOf("5\r"));
    printText(*typing.console, "? ", false);
    raiseError(*typing.console, illegalFunctionCall);
    EXPECT_EQ(readNumber(*typing.console), 0.0f);
    EXPECT_EQ(typing.waits, 0);
    EXPECT_EQ(typing.console->page.cursorColumn, 3);
}

} // namespace
