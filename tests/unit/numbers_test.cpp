// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/drawing.h"
#include "console/number_prompt.h"
#include "console/numbers.h"
#include "console/text_console.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

std::unique_ptr<Console> stillConsole() {
    auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    return console;
}

TEST(RandomSequence, UnseededStartsFrom327680) {
    auto console = stillConsole();
    EXPECT_EQ(console->numbers.randomState, 327680u);
    const uint32_t states[] = {11837123, 8949370, 9722709};
    const float values[] = {0.7055475f, 0.5334240f, 0.5795186f};
    for (int i = 0; i < 3; ++i) {
        const float value = nextRandom(*console);
        EXPECT_EQ(console->numbers.randomState, states[i]);
        // Neighbouring states differ by 1 / 16777216, about 6e-8, so a tolerance of 5e-8 covers
        // the rounding of a seven-digit literal but not a state that is off by one.
        EXPECT_NEAR(value, values[i], 5e-8);
        // Exact equality is fair here: a state below 2^24 fits a float's 24-bit significand, and
        // dividing by a power of two changes only the exponent.
        EXPECT_EQ(value, static_cast<float>(states[i]) / 16777216.0f) << "exact";
    }
}

TEST(RandomSequence, SeededFromZero) {
    auto console = stillConsole();
    seedRandom(*console, 0.0);
    EXPECT_EQ(console->numbers.randomState, 0u);
    const uint32_t states[] = {12820163, 6000250, 1792853};
    const float values[] = {0.76414126f, 0.35764277f, 0.10686237f};
    for (int i = 0; i < 3; ++i) {
        const float value = nextRandom(*console);
        EXPECT_EQ(console->numbers.randomState, states[i]);
        EXPECT_NEAR(value, values[i], 5e-8);
    }
}

// The new state is the low byte of the old one plus 256 times a 16-bit fold of the seed: the high
// 32 bits of the double, their upper half XORed into their lower half. For 43200.0 those bits are
// 0x40E51800, 0x1800 ^ 0x40E5 is 0x58E5, and with a low byte of 0 the state becomes 0x58E500.
// Seeding therefore depends on the state before it, which is why the cases give a start state.
TEST(RandomSequence, SeedKeepsTheLowByteAndFoldsTheHighWord) {
    struct Case {
        double seed;
        uint32_t startState;
        uint32_t seeded;
    };
    const Case cases[] = {
        {43200.0, 0x50000, 0x58E500},
        {1.0, 0x50000, 0x3FF000},
        {0.0, 0x50000, 0},
        {-0.0, 0x50000, 0x800000}, // sign bit: H = 0x80000000, K = 0x8000
        {1.0, 0x1234AB, 0x3FF0AB}, // the low 8 bits of the state stay
        {86400.0, 0x50000, ((0x40F51800u ^ 0x40F5u) & 0xFFFF) * 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        auto console = stillConsole();
        console->numbers.randomState = c.startState;
        seedRandom(*console, c.seed);
        EXPECT_EQ(console->numbers.randomState, c.seeded);
    }
}

TEST(RandomSequence, ValuesStayInTheUnitInterval) {
    auto console = stillConsole();
    // The largest 24-bit state. Its value, 16777215 / 16777216, is the closest a result may come
    // to 1.
    console->numbers.randomState = 16777215;
    for (int i = 0; i < 100000; ++i) {
        const float value = nextRandom(*console);
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        ASSERT_LT(console->numbers.randomState, 16777216u);
    }
}

TEST(RandomSequence, ScaledInIntegersAsInFloatingPoint) {
    // Every state, with the factors the logic scales by and the extremes of the range.
    for (const uint32_t n : {1u, 100u, 255u, 256u}) {
        SCOPED_TRACE(n);
        for (uint32_t bits = 0; bits < 16777216u; ++bits) {
            const float value = static_cast<float>(bits) / 16777216.0f;
            // The reference is exact: a 24-bit state times a factor of at most 256 needs no more
            // than 32 bits, well within a double, so floor sees the true product. State 11837123
            // with factor 100 gives 70.55 and so 70.
            const double expected = std::floor(static_cast<double>(value) * n);
            // An assertion that stops at the first mismatch, since a wrong formula could otherwise
            // report millions of states.
            ASSERT_EQ(scaledRandom(bits, n), expected) << bits;
        }
    }
}

TEST(RandomSequence, BitsAreTheStateAndZeroWhileAnErrorIsPending) {
    auto console = stillConsole();
    EXPECT_EQ(nextRandomBits(*console), 11837123u);
    EXPECT_EQ(console->numbers.randomState, 11837123u);
    raiseError(*console, subscriptOutOfRange);
    // The 0 is a substitute, not a draw: the state stays at 11837123, so the sequence resumes
    // where it was once the error is cleared.
    EXPECT_EQ(nextRandomBits(*console), 0u);
    EXPECT_EQ(console->numbers.randomState, 11837123u);
}

// Services whose tick counter and wall clock the test sets.
struct FakeClock {
    uint32_t ticks = 0;
    int64_t wallSecond = 0;
    // Empty stands for a local time that the system cannot tell.
    std::optional<int> localSecond;
    std::vector<int64_t> askedLocal;
    int polls = 0;
    // The wall clock moves on to wallSecond + 1 after this many reads.
    int readsBeforeChange = 0;
    // Milliseconds the tick counter advances with each sleep.
    uint32_t ticksPerSleep = 1;

    // The lambdas hold a pointer to this clock, so it must stay where it is for as long as the
    // console may call them. The whole service table is replaced first, so a service set earlier
    // on the console is lost.
    void install(Console& console) {
        console.services = stillServices(0);
        console.services.tickMilliseconds = [this] { return ticks; };
        console.services.sleepMilliseconds = [this](unsigned) { ticks += ticksPerSleep; };
        console.services.wallClockSeconds = [this] {
            // Counted before the comparison, so with readsBeforeChange at 7 the first seven reads
            // give the old second and the eighth the new one.
            ++polls;
            return polls > readsBeforeChange ? wallSecond + 1 : wallSecond;
        };
        console.services.localSecondOfDay = [this](int64_t second) {
            askedLocal.push_back(second);
            return localSecond;
        };
    }
};

TEST(Clock, ReadsTimeOfDayInTicksOf1Over18Point2Seconds) {
    struct Case {
        uint32_t baseMs;
        uint32_t elapsed;
        float seconds;
    };
    // The time is rounded to a whole tick and divided back. 27 ms is 0.49 ticks and reads 0; 28 ms
    // is 0.51 ticks and reads 1 / 18.2 = 0.0549 s. The same rounding at the end of the day lets
    // the last 27 ms read 86400 rather than 0, because the wrap at midnight is applied to the
    // milliseconds before the rounding.
    const Case cases[] = {
        {0, 0, 0.0f},
        {0, 27, 0.0f},
        {0, 28, 0.054945055f},
        {0, 1000, 0.98901099f},
        {43200000, 0, 43200.0f},
        {86400000 - 28, 0, static_cast<float>(1572479 / 18.2)},
        {86400000 - 27, 0, 86400.0f},
        {86400000 - 1, 0, 86400.0f},
        {86399000, 1000, 0.0f}, // midnight passes: the reading starts again
        {86399000, 2000, 0.98901099f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baseMs << " + " << c.elapsed);
        auto console = stillConsole();
        FakeClock clock;
        clock.install(*console);
        // A start other than 0 shows that the reading depends on the ticks since the base, not on
        // the counter itself.
        clock.ticks = 5000;
        setClockBase(*console, 5000, c.baseMs);
        clock.ticks += c.elapsed;
        EXPECT_FLOAT_EQ(clockSeconds(*console), c.seconds);
        // Stricter than the comparison above, which allows a few units in the last place: the
        // float must equal the formula's result exactly.
        EXPECT_EQ(clockSeconds(*console),
                  static_cast<float>(
                      std::nearbyint(((c.baseMs + c.elapsed) % 86400000u) / 1000.0 * 18.2) / 18.2));
    }
}

TEST(Clock, SurvivesTheTickCounterWrapping) {
    auto console = stillConsole();
    FakeClock clock;
    clock.install(*console);
    // Unsigned subtraction carries over the wrap: 0x64 - 0xFFFFFF00 is 0x164, or 356. With the
    // base that makes 1356 ms, 24.68 ticks, rounded to 25.
    setClockBase(*console, 0xFFFFFF00u, 1000);
    clock.ticks = 0x00000064u; // 356 ms later
    EXPECT_FLOAT_EQ(clockSeconds(*console), static_cast<float>(25 / 18.2));
}

TEST(Clock, AlignWaitsForTheNextSecondAndTakesItsTimeOfDay) {
    auto console = stillConsole();
    FakeClock clock;
    clock.install(*console);
    clock.wallSecond = 1700000000;
    clock.readsBeforeChange = 7;
    clock.localSecond = 3600;
    alignClock(*console);
    EXPECT_EQ(clock.polls, 8) << "polled until the second changed, and no longer";
    ASSERT_EQ(clock.askedLocal.size(), 1u);
    EXPECT_EQ(clock.askedLocal[0], 1700000001) << "the new second";
    EXPECT_EQ(console->numbers.clockBaseMs, 3600000u);
    EXPECT_EQ(console->numbers.clockBaseTicks, clock.ticks) << "ticks read after the change";
    // The fake counter moves only in sleeps, so this proves that alignClock sleeps while it polls.
    // It also gives the check above its force, as a base read before the wait would be 0.
    EXPECT_GT(clock.ticks, 0u);
    EXPECT_FLOAT_EQ(clockSeconds(*console), 3600.0f);
}

TEST(Clock, AlignWithUnknownLocalTimeStartsAtMidnight) {
    auto console = stillConsole();
    FakeClock clock;
    clock.install(*console);
    clock.readsBeforeChange = 2;
    clock.localSecond = std::nullopt;
    alignClock(*console);
    EXPECT_EQ(console->numbers.clockBaseMs, 0u);
    EXPECT_EQ(clockSeconds(*console), 0.0f);
}

// INT32_MIN marks values that do not fit, infinity and NaN among them. It is also the true result
// for -2^31, so the two cannot be told apart; checkIndex rejects both as negative. The case just
// below 0.5 catches rounding done as floor(x + 0.5), where the sum itself rounds up to 1.
TEST(GridIndex, RoundToIndexRoundsHalfToEven) {
    struct Case {
        double value;
        int32_t index;
    };
    const Case cases[] = {
        {2.5, 2},
        {3.5, 4},
        {-0.5, 0},
        {-0.6, -1},
        {-1.5, -2},
        {0.49999999999999994, 0},
        {10000.4, 10000},
        {10000.5, 10000},
        {10001.5, 10002},
        {2147483647.0, 2147483647},
        {2147483647.4, 2147483647},
        {2147483647.5, INT32_MIN}, // rounds to 2^31, which does not fit
        {-2147483647.5, -2147483647 - 1},
        {-2147483648.5, -2147483647 - 1}, // ties to even: -2^31 itself
        {-2147483648.6, INT32_MIN},
        {1e12, INT32_MIN},
        {-1e12, INT32_MIN},
        {std::numeric_limits<double>::infinity(), INT32_MIN},
        {std::numeric_limits<double>::quiet_NaN(), INT32_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(roundToIndex(c.value), c.index) << c.value;
    }
}

TEST(GridIndex, CheckIndexPassesZeroTo10000) {
    struct Case {
        int32_t index;
        bool passes;
    };
    const Case cases[] = {{0, true},   {1, true},          {10000, true},     {10001, false},
                          {-1, false}, {INT32_MIN, false}, {INT32_MAX, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        auto console = stillConsole();
        const int32_t result = checkIndex(*console, c.index);
        // A rejected index comes back as 0, which is also a valid index, so the result alone does
        // not show a failure; the pending error does.
        EXPECT_EQ(result, c.passes ? c.index : 0);
        EXPECT_EQ(pendingError(*console), c.passes ? 0 : 9);
        EXPECT_EQ(console->answers.stepEndDue(), !c.passes);
    }
    auto console = stillConsole();
    EXPECT_EQ(checkIndex(*console, roundToIndex(-0.5)), 0);
    EXPECT_EQ(pendingError(*console), 0) << "-0.5 rounds to 0, which passes";
    // NaN becomes INT32_MIN, which fails the range check: the caller gets element 0 and error 9.
    EXPECT_EQ(checkIndex(*console, roundToIndex(std::nan(""))), 0);
    EXPECT_EQ(pendingError(*console), 9);
}

TEST(GridIndex, IntegerPartIsFloor) {
    EXPECT_EQ(integerPart(-0.5), -1.0);
    EXPECT_EQ(integerPart(2.99), 2.0);
    EXPECT_EQ(integerPart(-3.0), -3.0);
    // The result stays in floating point, so a value far beyond the integer types passes through
    // unchanged.
    EXPECT_EQ(integerPart(1e300), 1e300);
}

TEST(RunTimeError, TheFirstErrorOfAStepWins) {
    auto console = stillConsole();
    raiseError(*console, 9);
    raiseError(*console, 5);
    EXPECT_EQ(pendingError(*console), 9);
    checkIndex(*console, 20000);
    EXPECT_EQ(pendingError(*console), 9);
    EXPECT_STREQ(errorMessage(5), "Illegal function call");
    EXPECT_STREQ(errorMessage(9), "Subscript out of range");
}

// The Yes/No box as a test double: records what it was shown and gives a set answer.
struct RecordingBox {
    bool answer = true;
    std::vector<std::pair<std::string, std::string>> shown;
    // The service keeps a pointer to this box, so the box must outlive the calls and stay in
    // place.
    void install(Console& console) {
        console.services.askYesNo = [this](const std::string& title, const std::string& text) {
            shown.emplace_back(title, text);
            return answer;
        };
    }
};

TEST(EndOfStep, ReportsAPendingErrorAndYesGoesOn) {
    auto console = stillConsole();
    RecordingBox box;
    box.install(*console);
    bool continued = false;
    const int status = console->answers.runLogic([&] {
        // A failed check does not interrupt the logic. Both bad indices are passed over, and the
        // single pending error is reported at the next stepEnd, with that call's line number.
        checkIndex(*console, 10001);
        checkIndex(*console, -1);
        stepEnd(*console, 1234);
        continued = true;
        stepEnd(*console, 1235); // nothing pending any more: no second report
    });
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].first, "Unhandled Error #9");
    EXPECT_EQ(box.shown[0].second, "Line:1234\nSubscript out of range\nContinue?");
    EXPECT_TRUE(continued);
    EXPECT_EQ(pendingError(*console), 0);
    EXPECT_FALSE(console->answers.stepEndDue());
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ControlRequests(console->flags).logicFinished());
}

TEST(EndOfStep, NoEndsTheProgramWithAFailureStatus) {
    auto console = stillConsole();
    RecordingBox box;
    box.answer = false;
    box.install(*console);
    bool continued = false;
    const int status = console->answers.runLogic([&] {
        // Row 31 is refused with error 5, which waits for the stepEnd below.
        setTextCursor(*console, 31, 1);
        stepEnd(*console, 1401);
        continued = true;
    });
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0].first, "Unhandled Error #5");
    EXPECT_EQ(box.shown[0].second, "Line:1401\nIllegal function call\nContinue?");
    // After No, stepEnd does not return to the logic; runLogic ends instead and hands back the
    // failure status.
    EXPECT_FALSE(continued);
    EXPECT_NE(status, 0);
    EXPECT_EQ(ControlRequests(console->flags).logicExitStatus(), status);
    EXPECT_TRUE(ControlRequests(console->flags).logicFinished());
}

TEST(EndOfStep, StopUnwindsTheLogic) {
    auto console = stillConsole();
    int stepsRun = 0;
    const int status = console->answers.runLogic([&] {
        ++stepsRun;
        stepEnd(*console, 1);
        // A stop request takes effect at the next stepEnd, so the increment after it still runs
        // and the third does not. Unlike the answer No, a stop ends with status 0.
        ControlRequests(console->flags).requestStop();
        ++stepsRun;
        stepEnd(*console, 2);
        ++stepsRun;
    });
    EXPECT_EQ(stepsRun, 2);
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(ControlRequests(console->flags).logicFinished());
}

TEST(EndOfStep, PauseWaitsUntilClearedThenGoesOn) {
    auto console = stillConsole();
    int sleeps = 0;
    // The pause is a loop of 10 ms sleeps that looks at the request again after each. The third
    // sleep clears it here, so the loop ends after exactly three.
    console->services.sleepMilliseconds = [&](unsigned ms) {
        EXPECT_EQ(ms, 10u);
        if (++sleeps == 3) {
            ControlRequests(console->flags).endSuspend(); // the next key press
        }
    };
    ControlRequests(console->flags).requestSuspend();
    bool continued = false;
    console->answers.runLogic([&] {
        stepEnd(*console, 7);
        continued = true;
    });
    EXPECT_EQ(sleeps, 3);
    EXPECT_TRUE(continued);
}

TEST(EndOfStep, StopEndsAPause) {
    auto console = stillConsole();
    int sleeps = 0;
    // The suspend request is left standing, so it is the stop that ends the wait, and stepEnd
    // unwinds the logic instead of returning.
    console->services.sleepMilliseconds = [&](unsigned) {
        if (++sleeps == 2) {
            ControlRequests(console->flags).requestStop();
        }
    };
    ControlRequests(console->flags).requestSuspend();
    bool continued = false;
    console->answers.runLogic([&] {
        stepEnd(*console, 7);
        continued = true;
    });
    EXPECT_EQ(sleeps, 2);
    EXPECT_FALSE(continued);
}

TEST(EndOfStep, StepEndDoesNothingWithoutARequest) {
    auto console = stillConsole();
    RecordingBox box;
    box.install(*console);
    // stepEnd goes by the request flag, not by the error number, so an error stored without
    // raiseError goes unreported.
    console->numbers.pendingError = 9; // not raised through raiseError: no request
    stepEnd(*console, 5);
    EXPECT_TRUE(box.shown.empty());
}

TEST(PendingError, ServicesDoNothingWhileAnErrorIsPending) {
    auto console = stillConsole();
    setGraphicsScreen(*console);
    printText(*console, "keep", false);
    setTextCursor(*console, 3, 75);
    printText(*console, "123456", false); // held at (3, 80)
    fillBox(*console, 100, 100, 110, 110, 4);
    storeKey(console->keys, {'t', 20});
    // Noon as the base, so that the 0 read later can come only from the pending error and not from
    // a clock at midnight.
    setClockBase(*console, 0, 43200000);
    seedRandom(*console, 1.0);
    const uint32_t state = console->numbers.randomState;

    // A copy of the pixels, taken after the drawing above and before the error, to compare with
    // the page after the calls that must leave it alone.
    std::vector<uint64_t> before(pageWords);
    for (int i = 0; i < pageWords; ++i) {
        before[i] = pageWord(console->page, i);
    }
    // Cleared after the set-up drawing, so that a later true would mean something was painted
    // while the error was pending.
    console->page.shared.changed.store(false);

    raiseError(*console, 9);
    EXPECT_EQ(nextRandom(*console), 0.0f);
    EXPECT_EQ(console->numbers.randomState, state);
    // A different seed from the one above: if it were accepted, the state would change from
    // 0x3FF000 to 0x58E500.
    seedRandom(*console, 43200.0);
    EXPECT_EQ(console->numbers.randomState, state);
    EXPECT_EQ(clockSeconds(*console), 0.0f);
    EXPECT_EQ(readKey(*console), "");
    EXPECT_EQ(readNumber(*console), 0.0f);

    setGraphicsScreen(*console);
    clearScreen(*console);
    setTextCursor(*console, 10, 10);
    setTextCursor(*console, 31, 1);
    printText(*console, "x", true);
    printTextItem(*console, "y");
    printNumberItem(*console, 5);
    advanceToZone(*console);
    endLine(*console);
    // Covers the whole 640 by 480 page, so a fill that got through would show in the comparison
    // below.
    fillBox(*console, 0, 0, 639, 479, 2);
    drawLine(*console, 0, 0, 639, 479, 2);
    setPixel(*console, 1, 1, 2);
    drawCircle(*console, 50, 50, 2, 2);

    EXPECT_EQ(pendingError(*console), 9) << "error 5 of setTextCursor does not replace it";
    EXPECT_FALSE(console->page.shared.changed.load());
    for (int i = 0; i < pageWords; ++i) {
        ASSERT_EQ(pageWord(console->page, i), before[i]) << "word " << i;
    }
    EXPECT_EQ(console->page.cursorRow, 3);
    EXPECT_EQ(console->page.cursorColumn, 80);
    EXPECT_TRUE(console->page.cursorHeld);

    // The key is still waiting; the grid helpers work as usual.
    EXPECT_EQ(roundToIndex(2.5), 2);
    EXPECT_EQ(checkIndex(*console, 10000), 10000);
    EXPECT_EQ(integerPart(-0.5), -1.0);
    // Clearing the number is enough to bring the services back. The key stored before the error is
    // then returned, so the earlier readKey gave an empty string without consuming it.
    console->numbers.pendingError = 0;
    EXPECT_EQ(readKey(*console), "t");
}

} // namespace
