// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "saver/saver_logic.h"
#include "saver/saver_options.h"

#include "frontend/key_translation.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"

#include "console/numbers.h"
#include "console/scripted_keys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The PC scan codes of the keys a person types for a number and Enter.
uint8_t scanCodeOf(char key) {
    if (key == '\r') {
        return 28;
    }
    return key == '0' ? 11 : static_cast<uint8_t>(key - '1' + 2);
}

struct AnswersCase {
    SaverAnswers answers;
    std::string typed; // what a person types at the five questions
};

const std::vector<AnswersCase>& answerCases() {
    static const std::vector<AnswersCase> cases = {
        {{1, SaverMap::temperature, true, true, 1}, "1\r0\r1\r1\r1\r"},
        {{7, SaverMap::altitude, true, true, 1}, "7\r1\r1\r1\r1\r"},
        {{10, SaverMap::temperature, false, true, 2}, "10\r0\r0\r1\r2\r"},
        {{12, SaverMap::altitude, true, false, 4}, "12\r1\r1\r0\r4\r"},
        {{3, SaverMap::temperature, false, false, 5}, "3\r0\r0\r0\r5\r"},
        {{11, SaverMap::altitude, false, false, 10}, "11\r1\r0\r0\r10\r"},
        {{2, SaverMap::temperature, true, false, 3}, "2\r0\r1\r0\r3\r"},
    };
    return cases;
}

TEST(SaverKeys, AreTheKeysAPersonTypes) {
    for (const AnswersCase& c : answerCases()) {
        SCOPED_TRACE(c.typed);
        const std::vector<KeyEvent> presses = saverKeyPresses(c.answers);
        ASSERT_EQ(presses.size(), c.typed.size());
        for (size_t i = 0; i < presses.size(); ++i) {
            const KeyOutcome outcome = translateKey(presses[i]);
            EXPECT_EQ(outcome.action, KeyAction::store) << "key " << i;
            EXPECT_EQ(outcome.key.character, static_cast<uint8_t>(c.typed[i])) << "key " << i;
            EXPECT_EQ(outcome.key.scanCode, scanCodeOf(c.typed[i])) << "key " << i;
        }
    }
}

// The program's own start at a clock reading, with the keys typed by a script, run to the map
// that the saver holds.
std::unique_ptr<Console> programsMap(uint32_t clockMs, const AnswersCase& c) {
    auto console = std::make_unique<Console>();
    console->platform = stillPlatform(clockMs);
    setClockBase(*console, 0, clockMs);
    const auto state = std::make_unique<ClimateState>();
    ScriptedKeys script{c.typed};
    typeWhenAsked(*console, script);
    prepareRun(*console, *state);
    startDisplayLoop(*console, *state);
    const int passes = c.answers.map == SaverMap::altitude ? 1 : 10000;
    for (int pass = 0; pass < passes; ++pass) {
        runDisplayPass(*console, *state);
    }
    return console;
}

int differingWords(const Console& a, const Console& b) {
    int differing = 0;
    for (int i = 0; i < pageWords; ++i) {
        differing += pageWord(a.page, i) != pageWord(b.page, i);
    }
    return differing;
}

// The saver's start and map against the program's own, given the same keys by a script (as
// climate-snapshot gives them) at the same clock: every answer as typed, every pixel alike.
TEST(SaverLogic, ShowsTheProgramsMapForItsAnswers) {
    constexpr uint32_t clockMs = 43203000;
    for (const AnswersCase& c : answerCases()) {
        SCOPED_TRACE(c.typed);
        const auto saver = std::make_unique<Console>();
        saver->platform = stillPlatform(clockMs);
        setClockBase(*saver, 0, clockMs);
        const auto saverState = std::make_unique<ClimateState>();
        SaverRun run{saverKeyPresses(c.answers), 0, 0};
        const int status = runLogic(saver->control, [&] { showOneLand(*saver, *saverState, run); });
        ASSERT_EQ(status, 0);
        const MapParameters& parameters = saverState->parameters;
        EXPECT_EQ(parameters.month, static_cast<float>(c.answers.month));
        EXPECT_EQ(parameters.mapMode, c.answers.map == SaverMap::altitude ? 1.0f : 0.0f);
        EXPECT_EQ(parameters.freezeLine, c.answers.freezingLine ? 1.0f : 0.0f);
        EXPECT_EQ(parameters.mountainDots, c.answers.highGround ? 1.0f : 0.0f);
        EXPECT_EQ(parameters.mapScale, static_cast<float>(c.answers.size));

        // The sweep paints the whole altitude map in one pass; the reveal shows a cell a pass.
        EXPECT_EQ(saverState->markedCells, c.answers.map == SaverMap::altitude ? 0 : 10000);
        EXPECT_EQ(differingWords(*saver, *programsMap(clockMs, c)), 0) << "page words differ";
    }
}

// After the hold the next land is that of a new start of the program at the clock's next
// second: not the old random sequence seeded again, nor a reading between two seconds.
TEST(SaverLogic, StartsNewLandAsANewStartWould) {
    // A clock that moves only while the logic sleeps, its wall clock 0.4 s past a second at
    // tick 0; the first land is the start at 12:00:03.
    uint32_t ticks = 0;
    constexpr int64_t firstSecond = 43203;
    const auto console = std::make_unique<Console>();
    console->platform = stillPlatform(0);
    console->platform.tickMilliseconds = [&ticks] { return ticks; };
    console->platform.sleepMilliseconds = [&ticks](unsigned ms) { ticks += ms; };
    console->platform.wallClockSeconds = [&ticks] { return firstSecond + (ticks + 400) / 1000; };
    setClockBase(*console, 0, firstSecond * 1000);
    const AnswersCase& c = answerCases()[0];
    SaverRun run{saverKeyPresses(c.answers), 3, 0};
    const int status = runLogic(console->control, [&] {
        const auto first = std::make_unique<ClimateState>();
        showOneLand(*console, *first, run);
        EXPECT_EQ(differingWords(*console, *programsMap(firstSecond * 1000, c)), 0);
        const uint32_t held = ticks;
        awaitNewStart(*console, run);
        // Held 3 s, then on to the start of the wall clock's next second.
        EXPECT_GE(ticks - held, 3000u);
        const int64_t second = firstSecond + (ticks + 400) / 1000;
        EXPECT_EQ(second, firstSecond + (held + 400 + 3000) / 1000 + 1);
        EXPECT_EQ((ticks + 400) % 1000, 0u);
        const auto next = std::make_unique<ClimateState>();
        showOneLand(*console, *next, run);
        EXPECT_EQ(differingWords(*console, *programsMap(static_cast<uint32_t>(second) * 1000, c)),
                  0);
    });
    EXPECT_EQ(status, 0);
}

TEST(SaverLogic, TellsAFinishedMap) {
    ClimateState state;
    const struct {
        int32_t marked;
        bool swept;
        bool finished;
    } cases[] = {{0, false, false},
                 {9999, false, false},
                 {10000, false, true},
                 {0, true, true},
                 {5000, true, true}};
    for (const auto& c : cases) {
        state.markedCells = c.marked;
        EXPECT_EQ(mapFinished(state, c.swept), c.finished) << c.marked << " " << c.swept;
    }
}

TEST(SaverOptions, DefaultsToThisMonthsTemperatureMapWithBothMarks) {
    const SaverParse parse = parseSaverOptions({}, 9);
    ASSERT_TRUE(parse.options) << parse.error;
    const SaverOptions& o = *parse.options;
    EXPECT_EQ(o.answers.month, 9);
    EXPECT_EQ(o.answers.map, SaverMap::temperature);
    EXPECT_TRUE(o.answers.freezingLine);
    EXPECT_TRUE(o.answers.highGround);
    EXPECT_EQ(o.answers.size, 1);
    EXPECT_EQ(o.stepsPerSecond, 300);
    EXPECT_EQ(o.holdSeconds, 10);
    EXPECT_FALSE(o.windowId);
    EXPECT_FALSE(o.root);
}

TEST(SaverOptions, ReadsEveryOption) {
    const SaverParse parse = parseSaverOptions(
        {"--month", "12", "--map=altitude", "--freezing-line", "off", "--high-ground", "no",
         "--size", "5", "--pace", "full", "--hold", "3", "-window-id", "0x2a00007", "-root"},
        4);
    ASSERT_TRUE(parse.options) << parse.error;
    const SaverOptions& o = *parse.options;
    EXPECT_EQ(o.answers.month, 12);
    EXPECT_EQ(o.answers.map, SaverMap::altitude);
    EXPECT_FALSE(o.answers.freezingLine);
    EXPECT_FALSE(o.answers.highGround);
    EXPECT_EQ(o.answers.size, 5);
    EXPECT_EQ(o.stepsPerSecond, 0);
    EXPECT_EQ(o.holdSeconds, 3);
    EXPECT_EQ(o.windowId, 0x2a00007UL);
    EXPECT_TRUE(o.root);
    EXPECT_EQ(parseSaverOptions({"--window-id", "44040199"}, 1).options->windowId, 44040199UL);
}

TEST(SaverOptions, TakesThePacesOfCtrlF11) {
    const struct {
        const char* value;
        int steps; // -1: refused
    } cases[] = {{"full", 0},  {"0", 0},     {"10000", 10000}, {"3000", 3000}, {"1000", 1000},
                 {"300", 300}, {"100", 100}, {"30", 30},       {"301", -1},    {"20000", -1},
                 {"-30", -1},  {"fast", -1}, {"", -1}};
    for (const auto& c : cases) {
        const SaverParse parse = parseSaverOptions({"--pace", c.value}, 1);
        if (c.steps < 0) {
            EXPECT_FALSE(parse.options) << c.value;
            EXPECT_NE(parse.error.find("--pace"), std::string::npos) << c.value;
        } else {
            ASSERT_TRUE(parse.options) << c.value << ": " << parse.error;
            EXPECT_EQ(parse.options->stepsPerSecond, c.steps) << c.value;
        }
    }
}

TEST(SaverOptions, RefusesWhatItCannotTake) {
    const struct {
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {{"--month", "0"}, "--month takes a month from 1 to 12, not '0'"},
        {{"--month", "13"}, "not '13'"},
        {{"--month", "1.5"}, "not '1.5'"},
        {{"--month"}, "--month needs a value"},
        {{"--map", "rain"}, "--map takes temperature or altitude, not 'rain'"},
        {{"--freezing-line", "maybe"}, "--freezing-line takes on or off"},
        {{"--high-ground", ""}, "--high-ground takes on or off"},
        {{"--size", "0"}, "--size takes a map size from 1"},
        {{"--size", "11"}, "not '11'"},
        {{"--hold", "-1"}, "--hold takes seconds from 0 to 3600"},
        {{"--hold", "3601"}, "not '3601'"},
        {{"--window-id", "0"}, "--window-id takes a window's id"},
        {{"--window-id", "0xZZ"}, "not '0xZZ'"},
        {{"--colour", "red"}, "unknown option '--colour'"},
        {{"stray"}, "unexpected argument 'stray'"},
    };
    for (const auto& c : cases) {
        const SaverParse parse = parseSaverOptions(c.arguments, 1);
        EXPECT_FALSE(parse.options) << c.said;
        EXPECT_NE(parse.error.find(c.said), std::string::npos) << parse.error;
    }
    EXPECT_TRUE(parseSaverOptions({"--month", "2", "--help"}, 1).help);
}

TEST(SaverOptions, SettingsRoundTripThroughTheirArguments) {
    for (const AnswersCase& c : answerCases()) {
        for (const int steps : {0, 30, 300, 10000}) {
            SaverOptions options;
            options.answers = c.answers;
            // The month is kept when it was chosen; otherwise it is this month at each start.
            options.monthGiven = steps != 30;
            options.stepsPerSecond = steps;
            options.holdSeconds = c.answers.size * 7;
            std::vector<std::string> words;
            std::string text = saverArguments(options) + " ";
            for (size_t start = 0, end; (end = text.find(' ', start)) != std::string::npos;
                 start = end + 1) {
                words.push_back(text.substr(start, end - start));
            }
            const SaverParse parse = parseSaverOptions(words, 6);
            ASSERT_TRUE(parse.options) << parse.error;
            const SaverOptions& back = *parse.options;
            EXPECT_EQ(back.answers.month, options.monthGiven ? c.answers.month : 6);
            EXPECT_EQ(back.monthGiven, options.monthGiven);
            EXPECT_EQ(back.answers.map, c.answers.map);
            EXPECT_EQ(back.answers.freezingLine, c.answers.freezingLine);
            EXPECT_EQ(back.answers.highGround, c.answers.highGround);
            EXPECT_EQ(back.answers.size, c.answers.size);
            EXPECT_EQ(back.stepsPerSecond, steps);
            EXPECT_EQ(back.holdSeconds, options.holdSeconds);
        }
    }
}

TEST(ScreenSaverCommand, ReadsWhatWindowsAsks) {
    using Mode = ScreenSaverCommand::Mode;
    const struct {
        std::vector<std::string> arguments;
        std::optional<Mode> mode; // empty: refused
        unsigned long window;
    } cases[] = {
        {{}, Mode::settings, 0},
        {{"/c"}, Mode::settings, 0},
        {{"/C:1234"}, Mode::settings, 0},
        {{"/c", "1234"}, Mode::settings, 0},
        {{"/s"}, Mode::fullScreen, 0},
        {{"/S"}, Mode::fullScreen, 0},
        {{"-s"}, Mode::fullScreen, 0},
        {{"/p", "4321"}, Mode::preview, 4321},
        {{"/P:65802"}, Mode::preview, 65802},
        {{"/p"}, std::nullopt, 0},
        {{"/p", "window"}, std::nullopt, 0},
        {{"/x"}, std::nullopt, 0},
        {{"s"}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::optional<ScreenSaverCommand> command = parseScreenSaverCommand(c.arguments);
        const std::string said = c.arguments.empty() ? "(none)" : c.arguments[0];
        ASSERT_EQ(command.has_value(), c.mode.has_value()) << said;
        if (command) {
            EXPECT_EQ(command->mode, *c.mode) << said;
            EXPECT_EQ(command->window, c.window) << said;
        }
    }
}

} // namespace
