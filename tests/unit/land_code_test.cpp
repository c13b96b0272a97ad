// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/land_code.h"

#include "console/number_entry.h"
#include "console/numbers.h"
#include "console/scripted_keys.h"
#include "generator/climate_program.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Checks that a run, meaning the clock tick it was seeded from plus the keys typed at its
// questions, survives being written as a short text code and read back. The tests take both
// directions: a run is encoded and decoded to compare tick and keys, and fixed code strings pin
// the written form and the error texts. Later tests tie the code to its surroundings, so that the
// accepted keys match what the number entry takes and the ticks match what the console clock
// reads. The last one starts from a live console, lets the logic log its own seeding and keys, and
// encodes that log.
constexpr uint32_t noonTick = 786240;

// The longest answer the entry takes: a quoted number of 39 digits with an exponent.
std::string longestAnswer() {
    // Seven leading digits and 32 zeros give the 39 digits. The value sits just under the size
    // limit: the same length starting with 3402824 is refused by the entry. E+0 adds characters
    // without changing the value.
    return "\"-3402823" + std::string(32, '0') + "E+0\"";
}

struct RunCase {
    const char* name;
    std::string keys;
};

const std::vector<RunCase>& runCases() {
    // Keys are compared exactly after the round trip, so these cases also hold keystrokes with no
    // lasting effect, such as Backspace on an empty entry. The last two cases stop before the
    // fifth answer, because an unfinished run must have a code too.
    static const std::vector<RunCase> cases = {
        {"plain answers", "7\r0\r0\r0\r1\r"},
        {"empty answers", "\r\r\r\r\r"},
        {"Backspace", "12\b\b8\r1\b0\r\b\b1\r1\r10\b\b5\r"},
        {"hexadecimal", "&HC\r&h1\r&O1\r\"&H0\"\r&HA\r"},
        {"Tab and Ctrl+G", "\t7\a\r\a\r0\t\r\r2.5\r"},
        {"exponent and signs", "1E+1\r-1\r.5\r-.5e-1\r1e0\r"},
        {"every digit", "0.123\r456\r789\r-0\r9\r"},
        {"the longest answers", longestAnswer() + "\r" + longestAnswer() + "\r" + longestAnswer() +
                                    "\r" + longestAnswer() + "\r" + longestAnswer() + "\r"},
        {"two answers so far", "7\r1\r4"},
        {"nothing typed yet", ""},
    };
    return cases;
}

TEST(LandCode, RoundTripsRunsAndClockReadings) {
    const uint32_t ticks[] = {0, 1, noonTick, noonTick + 1, lastClockTick - 1, lastClockTick};
    for (const RunCase& c : runCases()) {
        for (const uint32_t tick : ticks) {
            const LandRun run{tick, c.keys};
            const std::string code = encodeLand(run);
            const LandDecoding decoded = decodeLand(code);
            ASSERT_TRUE(decoded.ok)
                << c.name << " at " << tick << ": " << code << ": " << decoded.error;
            EXPECT_EQ(decoded.run.clockTick, tick) << c.name << ": " << code;
            EXPECT_EQ(decoded.run.keys, c.keys) << c.name << ": " << code;
            // Encoding the decoded run again must give the same text, so a code made by the
            // encoder is stable.
            EXPECT_EQ(encodeLand(decoded.run), code);
            for (const char letter : code) {
                const bool urlSafe = (letter >= 'a' && letter <= 'z') ||
                                     (letter >= 'A' && letter <= 'Z') ||
                                     (letter >= '0' && letter <= '9') || letter == '-' ||
                                     letter == '.' || letter == '_';
                EXPECT_TRUE(urlSafe) << code;
            }
        }
    }
}

TEST(LandCode, LongestAnswerIsTakenWhole) {
    NumberEntry entry;
    for (const char c : longestAnswer()) {
        EXPECT_EQ(typeEntryCharacter(entry, c), Typed::kept) << entry.text << c;
    }
    // The closing quote ends the entry, so even a digit is refused now.
    EXPECT_EQ(typeEntryCharacter(entry, '0'), Typed::refused) << "nothing after the quote";
}

TEST(LandCode, ReadsAsTheClockAndTheKeys) {
    // The nine digits are hours, minutes, seconds and milliseconds of the tick's own time, not of
    // the moment asked for. Tick 1 lies 54.9 ms after midnight and reads 000000055; 43201000 ms
    // falls in the 18th tick after noon and reads 120000989. Keys that are not written as
    // themselves get a letter no entry takes, such as r for Backspace or x for &, so decoding
    // stays unambiguous.
    const struct {
        LandRun run;
        const char* code;
    } cases[] = {
        {{noonTick, "7\r0\r0\r0\r1\r"}, "v1-120000000-7_0_0_0_1_"},
        {{0, ""}, "v1-000000000-"},
        {{1, "\r"}, "v1-000000055-_"},
        {{lastClockTick, "1\b2\r"}, "v1-240000000-1r2_"},
        {{clockTickAt(43201000), "&HFF\t\a\"+\r"}, "v1-120000989-xHFFtgqp_"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeLand(c.run), c.code);
    }
}

TEST(LandCode, EveryKeyAQuestionTakesRoundTrips) {
    int taken = 0;
    for (int key = 0; key < 256; ++key) {
        if (!isQuestionKey(static_cast<uint8_t>(key))) {
            continue;
        }
        ++taken;
        const std::string keys = std::string(1, static_cast<char>(key)) + "\r";
        const LandDecoding decoded = decodeLand(encodeLand({noonTick, keys}));
        ASSERT_TRUE(decoded.ok) << key << ": " << decoded.error;
        EXPECT_EQ(decoded.run.keys, keys) << key;
    }
    // The loop follows isQuestionKey itself, so only this total of 35 notices a key added to or
    // dropped from the set.
    EXPECT_EQ(taken, 4 + 10 + 2 + 12 + 4 + 3) << "controls, digits, '.-', hex, HhOo, &+\"";
}

// The keys a code leaves out are those that no entry, finished or not, takes: they change
// nothing at any question.
TEST(LandCode, QuestionKeysAreTheKeysTheEntryTakes) {
    // Each text is a state in which different characters are welcome: & needs an empty or
    // just-quoted entry, H needs an &, a plus sign needs an exponent marker. A new entry form
    // needs its states added here, or its keys would look unused.
    const std::vector<std::string> entries = {
        "",    "1",    "-",     "0", "1.", "1E",  "1E-", "&",  "&H",  "&HF", "&O", "\"",
        "\"1", "\"&H", "\"1\"", ".", "-.", "1E5", "1.5", "0.", "\"-", "&O7", "12", "1e+"};
    for (int key = 0; key < 256; ++key) {
        const auto code = static_cast<uint8_t>(key);
        const EntryKey kind = entryKeyOf(code);
        if (kind != EntryKey::character) {
            const bool control = kind == EntryKey::enter || kind == EntryKey::erase ||
                                 kind == EntryKey::tab || kind == EntryKey::bell;
            EXPECT_EQ(isQuestionKey(code), control) << key;
            continue;
        }
        bool kept = false;
        for (const std::string& text : entries) {
            // A fresh entry is built for each try because a kept character changes it.
            NumberEntry entry{text, 0};
            kept = kept || typeEntryCharacter(entry, static_cast<char>(code)) == Typed::kept;
        }
        EXPECT_EQ(isQuestionKey(code), kept) << key;
    }
}

TEST(LandCode, LeavesOutWhatChangesNothing) {
    // The x, comma, blank, Escape and line feed go because no entry takes them. The final a is a
    // valid hexadecimal digit, but it follows the fifth Enter, when no question is left to read
    // it.
    const LandRun typed{noonTick, "1x2, \x1b\n3\r\r\r\r\rta"};
    EXPECT_EQ(encodeLand(typed), "v1-120000000-123_____");
    EXPECT_EQ(answersIn(typed.keys), 5);
    EXPECT_EQ(answersIn("1\r2"), 1);
}

TEST(LandCode, RefusesMalformedCodesSayingWhy) {
    // Each case expects only a fragment of the message. Key positions count from 1 after the
    // second hyphen, so in 7-0_0 0_ the blank is key 6. Time 240000000 is a valid reading, which
    // makes 240000001 the first one past the end.
    const struct {
        std::string code;
        const char* says;
    } cases[] = {
        {"", "empty"},
        {"v1", "cut short"},
        {"v1-1200", "nine digits"},
        {"v1-120000000", "cut short"},
        {"v2-120000000-7_0_0_0_1_", "version '2' is not known"},
        {"v10-120000000-", "version '10' is not known"},
        {"V1-120000000-", "begins with v1-"},
        {"120000000-7_", "begins with v1-"},
        {" v1-120000000-", "begins with v1-"},
        {"v1-12000000a-", "nine digits"},
        {"v1-1200000000-", "nine digits"},
        {"v1-126000000-", "time of day"},
        {"v1-120060000-", "time of day"},
        {"v1-240000001-", "time of day"},
        {"v1-250000000-", "time of day"},
        {"v1-120000000-7_0_0_0_1_5", "after the fifth answer"},
        {"v1-120000000-7_0_0_0_1__", "after the fifth answer"},
        {"v1-120000000-7!", "'!' at key 2"},
        {"v1-120000000-7i_", "'i' at key 2"},
        {"v1-120000000-7%20", "'%' at key 2"},
        {"v1-120000000-7-0_0 0_", "' ' at key 6"},
        {"v1-120000000-" + std::string(landCodeKeys + 1, '1'), "more than the 4096"},
    };
    for (const auto& c : cases) {
        const LandDecoding decoded = decodeLand(c.code);
        EXPECT_FALSE(decoded.ok) << c.code;
        EXPECT_NE(decoded.error.find(c.says), std::string::npos) << c.code << ": " << decoded.error;
    }
    // Exactly landCodeKeys keys still pass; the limit is inclusive.
    EXPECT_TRUE(decodeLand("v1-120000000-" + std::string(landCodeKeys, '1')).ok);
}

TEST(LandCode, ClockTicksAsTheClockReads) {
    // The clock makes 786240 ticks in 43200 seconds, or 18.2 a second, and a time goes to the
    // nearest tick: 27 ms is 0.49 ticks and gives 0, 28 ms is 0.51 and gives 1. Rounding up at the
    // end of the day is why lastClockTick reads as 24:00:00.000.
    EXPECT_EQ(clockTickAt(0), 0u);
    EXPECT_EQ(clockTickAt(27), 0u);
    EXPECT_EQ(clockTickAt(28), 1u);
    EXPECT_EQ(clockTickAt(43200000), noonTick);
    EXPECT_EQ(clockTickAt(86399972), lastClockTick - 1);
    EXPECT_EQ(clockTickAt(86399973), lastClockTick);
    const uint32_t ticks[] = {0, 1, 2, 17, 18, 19, noonTick, noonTick + 7, lastClockTick};
    for (const uint32_t tick : ticks) {
        const uint32_t first = firstMillisecondOfTick(tick);
        EXPECT_EQ(clockTickAt(first), tick);
        // Tick 0 has no earlier millisecond, and the unsigned subtraction would wrap.
        if (tick > 0) {
            EXPECT_EQ(clockTickAt(first - 1), tick - 1);
        }
        // What the program's clock reads then, and the tick it is read back as.
        auto console = std::make_unique<Console>();
        console->services = stillServices(first);
        setClockBase(*console, 0, first);
        EXPECT_EQ(clockTickOf(clockSeconds(*console)), tick);
    }
    // A reading between the clock's ticks is taken as the tick it falls in.
    EXPECT_EQ(decodeLand("v1-120001000-").run.clockTick, clockTickAt(43201000));
}

// A replay holds the clock at its code's reading, however long the start takes; fixing the
// base again lets it run.
TEST(LandCode, HeldClockReadsTheCodesTick) {
    auto console = std::make_unique<Console>();
    uint32_t now = 1000;
    console->services = stillServices(0);
    // The counter reads a local variable by reference, so the test moves time by assigning to now.
    console->services.tickMilliseconds = [&now] { return now; };
    const uint32_t tick = clockTickAt(45296789);
    holdClock(*console, firstMillisecondOfTick(tick));
    for (const uint32_t later : {1000u, 1001u, 60000u, 4000000000u}) {
        now = later;
        EXPECT_EQ(clockTickOf(clockSeconds(*console)), tick) << later;
    }
    // Ties the current counter value to midnight, so 1000 counts later the clock reads one second,
    // which is tick 18.
    setClockBase(*console, now, 0);
    now += 1000;
    EXPECT_EQ(clockTickOf(clockSeconds(*console)), clockTickAt(1000));
}

// The log the logic keeps gives the code of the run: the reading it seeded from and the keys
// the questions read, those that changed nothing left out.
TEST(LandCode, LogOfARunGivesItsCode) {
    constexpr uint32_t ms = 45296789; // 12:34:56.789
    auto console = std::make_unique<Console>();
    auto state = std::make_unique<ClimateState>();
    console->services = stillServices(ms);
    setClockBase(*console, 0, ms);
    EXPECT_FALSE(landSoFar(console->land).known) << "before the seeding";
    // Two answers only: the keys run out while a further question waits, which leaves a partial
    // run in the log.
    ScriptedKeys keys{"7x\r1\r"};
    console->services.waitForKey = typeWhenAsked(*console, keys);
    console->answers.runLogic([&] { prepareRun(*console, *state); });
    EXPECT_TRUE(keys.ranOut);
    const LandSoFar so = landSoFar(console->land);
    ASSERT_TRUE(so.known) << so.why;
    EXPECT_EQ(so.run.clockTick, clockTickAt(ms));
    // The log keeps the x as typed; it is encodeLand that drops it.
    EXPECT_EQ(so.run.keys, "7x\r1\r");
    // 45296789 ms is 824401.56 ticks, which rounds to 824402, and that tick stands at
    // 12:34:56.813. The code therefore shows 813 where the clock was set to 789.
    EXPECT_EQ(encodeLand(so.run), "v1-123456813-7_1_");
}

} // namespace
