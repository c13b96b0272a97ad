// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/pace.h"

#include "console/numbers.h"
#include "generator/display_loop.h"
#include "support/climate_fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// A millisecond counter that moves only when the logic sleeps. `granularity` rounds every
// sleep up to a multiple of it, as a coarse system timer does.
struct FakeClock {
    uint32_t now = 0;
    unsigned granularity = 1;
    std::vector<unsigned> sleeps;
    std::function<void()> duringSleep;
};

MachineServices clockServices(FakeClock& clock) {
    MachineServices services = stillServices(0);
    services.tickMilliseconds = [&clock] { return clock.now; };
    services.sleepMilliseconds = [&clock](unsigned milliseconds) {
        clock.sleeps.push_back(milliseconds);
        const unsigned g = clock.granularity;
        clock.now += (milliseconds + g - 1) / g * g;
        if (clock.duringSleep) {
            clock.duringSleep();
        }
    };
    return services;
}

struct PacedMachine {
    FakeClock clock;
    ControlFlags flags;
    ControlRequests requests{flags};
    ControlAnswers answers{flags};
    PaceSchedule schedule;
    MachineServices services;
};

std::unique_ptr<PacedMachine> pacedMachine(int stepsPerSecond) {
    auto machine = std::make_unique<PacedMachine>();
    machine->services = clockServices(machine->clock);
    while (paceStepsPerSecond(machine->requests) != stepsPerSecond) {
        slowPace(machine->requests);
    }
    return machine;
}

// The clock's reading as each of `count` steps is taken, from the first.
std::vector<uint32_t> stepTimes(PacedMachine& m, int count) {
    std::vector<uint32_t> times;
    const uint32_t start = m.clock.now;
    for (int i = 0; i < count; ++i) {
        waitForPacedStep(m.schedule, m.answers, m.services);
        times.push_back(m.clock.now - start);
    }
    return times;
}

TEST(PaceSteps, RunFromFullSpeedDownToThirtyAndBackStoppingAtEitherEnd) {
    ControlFlags flags;
    ControlRequests pace{flags};
    EXPECT_EQ(paceStepsPerSecond(pace), 0) << "full speed by default";
    const std::vector<int> slower = {10000, 3000, 1000, 300, 100, 30, 30};
    for (int expected : slower) {
        EXPECT_EQ(slowPace(pace), expected);
        EXPECT_EQ(paceStepsPerSecond(pace), expected);
    }
    const std::vector<int> quicker = {100, 300, 1000, 3000, 10000, 0, 0};
    for (int expected : quicker) {
        EXPECT_EQ(quickenPace(pace), expected);
        EXPECT_EQ(paceStepsPerSecond(pace), expected);
    }
}

TEST(PaceText, NamesFullSpeedAndGroupsTheDigits) {
    const struct {
        int stepsPerSecond;
        const char* text;
    } cases[] = {{0, "full speed"},       {10000, "10,000 steps/s"}, {3000, "3,000 steps/s"},
                 {1000, "1,000 steps/s"}, {300, "300 steps/s"},      {30, "30 steps/s"}};
    for (const auto& c : cases) {
        EXPECT_EQ(paceText(c.stepsPerSecond), c.text);
    }
}

TEST(PacedWait, FullSpeedNeverWaitsNorReadsTheClock) {
    auto m = pacedMachine(0);
    m->services.tickMilliseconds = [] {
        ADD_FAILURE() << "the clock was read at full speed";
        return uint32_t{0};
    };
    for (int i = 0; i < 1000; ++i) {
        waitForPacedStep(m->schedule, m->answers, m->services);
    }
    EXPECT_TRUE(m->clock.sleeps.empty());
}

// Step k of a pace of r steps a second comes floor(k * 1000 / r) ms after the first, over two
// seconds (past the schedule's move of its start after each second's steps), in sleeps of at
// most one slice.
TEST(PacedWait, TakesEachStepOnItsSchedule) {
    for (int rate : {10000, 3000, 1000, 300, 100, 30}) {
        SCOPED_TRACE(rate);
        auto m = pacedMachine(rate);
        m->clock.now = 12345;
        const std::vector<uint32_t> times = stepTimes(*m, 2 * rate + 1);
        for (int k = 0; k <= 2 * rate; ++k) {
            ASSERT_EQ(times[static_cast<size_t>(k)], static_cast<uint32_t>(k * 1000LL / rate))
                << "step " << k;
        }
        for (unsigned sleep : m->clock.sleeps) {
            ASSERT_GE(sleep, 1u);
            ASSERT_LE(sleep, paceSliceMilliseconds);
        }
    }
}

// A system whose sleeps last a whole timer period (16 ms) still gets its rate: a late step
// is followed by those that are due at once.
TEST(PacedWait, KeepsItsRateWhenSleepsOvershoot) {
    for (int rate : {1000, 100, 30}) {
        SCOPED_TRACE(rate);
        auto m = pacedMachine(rate);
        m->clock.granularity = 16;
        const std::vector<uint32_t> times = stepTimes(*m, 3 * rate + 1);
        EXPECT_GE(times.back(), 3000u);
        EXPECT_LE(times.back(), 3000u + 16u);
    }
}

// After the logic was away (an answer, a pause) the schedule starts again: the first step
// comes at once and the next one a step later, not a burst of the steps missed.
TEST(PacedWait, StartsAfreshAfterAGapInsteadOfCatchingUp) {
    auto m = pacedMachine(30);
    stepTimes(*m, 10);
    m->clock.now += 5000;
    const std::vector<uint32_t> times = stepTimes(*m, 3);
    EXPECT_EQ(times, (std::vector<uint32_t>{0, 33, 66}));
}

TEST(PacedWait, AcrossTheWrapOfTheTickCounter) {
    auto m = pacedMachine(100);
    m->clock.now = 0xFFFFFF00u;
    const std::vector<uint32_t> times = stepTimes(*m, 201);
    EXPECT_EQ(times.back(), 2000u);
    EXPECT_EQ(times[100], 1000u);
}

// A stop, a pause, an error report or a new pace must not wait for the step's turn: the wait
// ends within one slice of the request. A quicker pace starts its own schedule there.
TEST(PacedWait, EndsEarlyForAStepEndOrANewPace) {
    const struct {
        const char* what;
        std::function<void(PacedMachine&)> request;
        int nextStepMs; // when the step after comes, for a new pace; 0: not looked at
    } cases[] = {
        {"stop", [](PacedMachine& m) { m.requests.requestStop(); }, 0},
        {"pause", [](PacedMachine& m) { m.requests.requestSuspend(); }, 0},
        {"error report", [](PacedMachine& m) { m.answers.requestStepEnd(); }, 0},
        {"full speed",
         [](PacedMachine& m) {
             while (quickenPace(m.requests) != 0) {
             }
         },
         0},
        {"quicker", [](PacedMachine& m) { quickenPace(m.requests); }, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto m = pacedMachine(30);
        waitForPacedStep(m->schedule, m->answers, m->services);
        PacedMachine& machine = *m;
        m->clock.duringSleep = [&machine, &c] {
            c.request(machine);
            machine.clock.duringSleep = nullptr;
        };
        const uint32_t before = m->clock.now;
        waitForPacedStep(m->schedule, m->answers, m->services);
        EXPECT_EQ(m->clock.now - before, paceSliceMilliseconds);
        if (c.nextStepMs != 0) {
            EXPECT_EQ(stepTimes(*m, 1)[0], static_cast<uint32_t>(c.nextStepMs));
        }
    }
}

// The first pixel word where two pages differ, or -1.
int firstDifferentWord(const ScreenPage& a, const ScreenPage& b) {
    for (int i = 0; i < pageWords; ++i) {
        if (pageWord(a, i) != pageWord(b, i)) {
            return i;
        }
    }
    return -1;
}

// The logic does not know the pace: a paced console paints the same page, draws the same
// random numbers and keeps the same state as one at full speed after the same passes, and
// the paced one took about as long as its pace says.
TEST(PacedConsole, PaintsTheSamePageAsAtFullSpeed) {
    const struct {
        float mapMode;
        float mapScale;
        int passes;
        long boxes; // painted in those passes
    } cases[] = {
        {0, 1, 300, 300},
        {0, 10, 300, 300},
        {1, 1, 1, 10000},
        {1, 10, 3, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "map " << c.mapMode << ", size " << c.mapScale);
        ClimateFixture full = julyMap(c.mapScale, c.mapMode, 1, 1);
        ClimateFixture paced = julyMap(c.mapScale, c.mapMode, 1, 1);
        FakeClock clock;
        const MachineServices timed = clockServices(clock);
        paced.console->services.tickMilliseconds = timed.tickMilliseconds;
        paced.console->services.sleepMilliseconds = timed.sleepMilliseconds;
        ControlRequests pacedRequests{paced.console->flags};
        while (paceStepsPerSecond(pacedRequests) != 30) {
            slowPace(pacedRequests);
        }
        for (int pass = 0; pass < c.passes; ++pass) {
            runDisplayPass(*full.console, *full.state);
            runDisplayPass(*paced.console, *paced.state);
        }

        EXPECT_EQ(firstDifferentWord(paced.console->page, full.console->page), -1);
        EXPECT_EQ(paced.console->numbers.randomState, full.console->numbers.randomState);
        EXPECT_EQ(paced.state->cellIndex, full.state->cellIndex);
        EXPECT_EQ(paced.state->visitedCount, full.state->visitedCount);
        EXPECT_EQ(paced.state->extremes.highTemp, full.state->extremes.highTemp);
        EXPECT_EQ(paced.state->extremes.lowAlt, full.state->extremes.lowAlt);
        // The first box comes at once, each later one a thirtieth of a second after the last.
        EXPECT_EQ(clock.now, static_cast<uint32_t>((c.boxes - 1) * 1000 / 30));
    }
}

} // namespace
