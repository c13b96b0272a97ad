// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "saver/saver_logic.h"
#include "saver/saver_options.h"

#include "frontend/key_translation.h"
#include "frontend/land_code.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"

#include "console/numbers.h"
#include "console/scripted_keys.h"

#include <gtest/gtest.h>

#include <optional>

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
            const std::optional<KeyPress> stored = storedKey(translateKey(presses[i]));
            ASSERT_TRUE(stored) << "key " << i;
            EXPECT_EQ(stored->character, static_cast<uint8_t>(c.typed[i])) << "key " << i;
            EXPECT_EQ(stored->scanCode, scanCodeOf(c.typed[i])) << "key " << i;
        }
    }
}

// Every key a question takes, as a land code carries it, becomes the press that gives it.
TEST(SaverKeys, TypeEveryKeyOfALandCode) {
    std::string keys;
    for (int key = 1; key < 256; ++key) {
        if (isQuestionKey(static_cast<uint8_t>(key))) {
            keys += static_cast<char>(key);
        }
    }
    // The digits; a to f, h and o in both cases (&H, &O and E); . - & + "; Enter, Backspace,
    // Tab and Ctrl+G.
    ASSERT_EQ(keys.size(), 10u + 16u + 5u + 4u);
    const std::vector<KeyEvent> presses = landKeyPresses(keys);
    ASSERT_EQ(presses.size(), keys.size());
    for (size_t i = 0; i < presses.size(); ++i) {
        const int key = static_cast<uint8_t>(keys[i]);
        const std::optional<KeyPress> stored = storedKey(translateKey(presses[i]));
        ASSERT_TRUE(stored) << "key " << key;
        EXPECT_EQ(stored->character, key) << "key " << key;
        EXPECT_NE(stored->scanCode, 0) << "key " << key;
    }
}

// The program's own start at a clock reading, with the keys typed by a script, run to the map
// that the saver holds.
std::unique_ptr<Console> programsMap(uint32_t clockMs, const AnswersCase& c) {
    auto console = std::make_unique<Console>();
    console->services = stillServices(clockMs);
    setClockBase(*console, 0, clockMs);
    const auto state = std::make_unique<ClimateState>();
    ScriptedKeys script{c.typed};
    console->services.waitForKey = typeWhenAsked(*console, script);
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
        saver->services = stillServices(clockMs);
        setClockBase(*saver, 0, clockMs);
        const auto saverState = std::make_unique<ClimateState>();
        SaverRun run{saverKeyPresses(c.answers), 0, 0, std::nullopt};
        const int status = saver->answers.runLogic([&] { showOneLand(*saver, *saverState, run); });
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
    console->services = stillServices(0);
    console->services.tickMilliseconds = [&ticks] { return ticks; };
    console->services.sleepMilliseconds = [&ticks](unsigned ms) { ticks += ms; };
    console->services.wallClockSeconds = [&ticks] { return firstSecond + (ticks + 400) / 1000; };
    setClockBase(*console, 0, firstSecond * 1000);
    const AnswersCase& c = answerCases()[0];
    SaverRun run{saverKeyPresses(c.answers), 3, 0, std::nullopt};
    const int status = console->answers.runLogic([&] {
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

// A land code's land, as the program makes it from the code's clock reading and keys, however
// long the typing takes; after the hold the same land again, not new land from the clock.
TEST(SaverLogic, ReplaysALandCodeAfterTheHold) {
    // A month typed wrong and rubbed out, a hexadecimal size: keys that a set of answers
    // would not type.
    const std::string code = "v1-093015500-13rr7_0_1_0_xH2_";
    const SaverParse parse = parseSaverOptions({"--land", code, "--hold", "2"}, 1);
    ASSERT_TRUE(parse.options) << parse.error;
    const LandRun& land = *parse.options->land;
    const uint32_t landMs = firstMillisecondOfTick(land.clockTick);
    const AnswersCase typed{{7, SaverMap::temperature, true, false, 2}, land.keys};

    // A clock that moves while the logic sleeps or waits for a key, from a wall clock far
    // from the code's reading.
    uint32_t ticks = 0;
    const auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    console->services.tickMilliseconds = [&ticks] { return ticks; };
    console->services.sleepMilliseconds = [&ticks](unsigned ms) { ticks += ms; };
    console->services.waitForKey = [&ticks] { ticks += 10; };
    console->services.wallClockSeconds = [&ticks] { return 50000 + ticks / 1000; };
    setClockBase(*console, 0, 50000 * 1000);
    SaverRun run{landKeyPresses(land.keys), parse.options->holdSeconds, 120, landMs};
    const int status = console->answers.runLogic([&] {
        for (int start = 0; start < 2; ++start) {
            SCOPED_TRACE(start);
            const auto state = std::make_unique<ClimateState>();
            const uint32_t started = ticks;
            showOneLand(*console, *state, run);
            // Each key a person's while apart: the clock would have moved on.
            EXPECT_GE(ticks - started, 120u * land.keys.size());
            EXPECT_EQ(state->parameters.month, 7.0f);
            EXPECT_EQ(state->parameters.mapScale, 2.0f);
            EXPECT_EQ(differingWords(*console, *programsMap(landMs, typed)), 0);
            const uint32_t held = ticks;
            awaitNewStart(*console, run);
            EXPECT_GE(ticks - held, 2000u);
        }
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

TEST(SaverOptions, TakesALandCodeInPlaceOfTheAnswers) {
    const struct {
        std::vector<std::string> arguments;
        const char* code; // the code taken
    } taken[] = {
        {{"--land", "v1-120000000-7_0_0_0_1_"}, "v1-120000000-7_0_0_0_1_"},
        {{"--land=v1-000000000-_____", "--pace", "30"}, "v1-000000000-_____"},
        {{"-land", "v1-120000989-xHC_1_3r0_0_1_", "--hold", "0"}, "v1-120000989-xHC_1_3r0_0_1_"},
    };
    for (const auto& c : taken) {
        const SaverParse parse = parseSaverOptions(c.arguments, 3);
        ASSERT_TRUE(parse.options) << c.code << ": " << parse.error;
        ASSERT_TRUE(parse.options->land) << c.code;
        const LandDecoding decoded = decodeLand(c.code);
        EXPECT_EQ(parse.options->land->clockTick, decoded.run.clockTick) << c.code;
        EXPECT_EQ(parse.options->land->keys, decoded.run.keys) << c.code;
        EXPECT_EQ(encodeLand(*parse.options->land), c.code);
    }
    EXPECT_FALSE(parseSaverOptions({}, 3).options->land);

    // Refused with the code's own fault, as the land code's reader says it.
    for (const char* code : {"", "x1-120000000-7_0_0_0_1_", "v2-120000000-7_0_0_0_1_",
                             "v1-1200-7_0_0_0_1_", "v1-120000000", "v1-250000000-7_0_0_0_1_",
                             "v1-120000000-7_0_0_i_1_", "v1-120000000-7_0_0_0_1_2"}) {
        const SaverParse parse = parseSaverOptions({"--land", code}, 3);
        EXPECT_FALSE(parse.options) << code;
        const LandDecoding decoded = decodeLand(code);
        ASSERT_FALSE(decoded.ok) << code;
        EXPECT_EQ(parse.error, "--land: " + decoded.error) << code;
    }
    // A code whose questions are not all answered makes no land to show.
    const SaverParse unanswered = parseSaverOptions({"--land", "v1-120000000-7_0_0_"}, 3);
    EXPECT_FALSE(unanswered.options);
    EXPECT_EQ(unanswered.error, "--land 'v1-120000000-7_0_0_' answers 3 of the five questions: "
                                "its land is not made yet");
    EXPECT_FALSE(parseSaverOptions({"--land"}, 3).options);
}

TEST(SaverOptions, RefusesAnAnswerBesideALandCode) {
    const std::string code = "v1-120000000-7_0_0_0_1_";
    const struct {
        std::vector<std::string> arguments;
        const char* option;
    } cases[] = {
        {{"--land", code, "--month", "7"}, "--month"},
        {{"--map", "altitude", "--land", code}, "--map"},
        {{"--land=" + code, "--freezing-line=off"}, "--freezing-line"},
        {{"-high-ground", "on", "-land", code}, "--high-ground"},
        {{"--size", "1", "--pace", "30", "--land", code}, "--size"},
    };
    for (const auto& c : cases) {
        const SaverParse parse = parseSaverOptions(c.arguments, 3);
        EXPECT_FALSE(parse.options) << c.option;
        EXPECT_EQ(parse.error, "--land gives the answers itself: " + std::string(c.option) +
                                   " cannot go with it");
    }
    // Where it draws, its pace and its hold are no answers.
    EXPECT_TRUE(
        parseSaverOptions(
            {"--land", code, "--pace", "full", "--hold", "5", "--root", "--window-id", "0x2a"}, 3)
            .options);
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
            EXPECT_FALSE(back.land);
        }
    }
    // A land code is kept in place of the answers.
    SaverOptions options;
    options.land = decodeLand("v1-120000989-xHC_1_3r0_0_1_").run;
    options.monthGiven = true;
    options.stepsPerSecond = 30;
    options.holdSeconds = 4;
    const std::string text = saverArguments(options);
    EXPECT_EQ(text, "--land v1-120000989-xHC_1_3r0_0_1_ --pace 30 --hold 4");
    const SaverParse parse = parseSaverOptions(
        {"--land", "v1-120000989-xHC_1_3r0_0_1_", "--pace", "30", "--hold", "4"}, 6);
    ASSERT_TRUE(parse.options) << parse.error;
    EXPECT_EQ(parse.options->land->keys, options.land->keys);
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
