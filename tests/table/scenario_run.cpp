// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "scenario_run.h"

#include "lockstep_host.h"
#include "snapshot_oracle.h"
#include "table_pictures.h"

#include "error_demo/demo_logic.h"

#include "frontend/error_box.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"
#include "snapshot/page_image.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>

namespace {

// The desktop's view of the table: its steps and rows.
const std::string frontEnd = desktop;

// The host counts its time in microseconds, so durations in the steps are written as multiples of
// these two.
constexpr int64_t second = 1000000;
constexpr int64_t millisecond = 1000;
// The time between two keys typed in one step, as a quick typist's.
constexpr int64_t keyGap = 20 * millisecond;
// The bound for what the table leaves without one: a window that should change within it.
constexpr int64_t patience = 10 * second;

// Thrown by a step through `fail` or `failAgainst` and caught in `runScenarioInProcess`, which
// adds the run's label and the step's line and words. The picture, if there is one, goes to
// `keepPictures`.
struct StepFailure {
    std::string message;
    std::optional<Picture> expected; // what the window should have shown, where one is known
};

// Does not return, so functions with a result, such as `seconds` and `mapScale`'s callers, can end
// on it without a return statement.
[[noreturn]] void fail(const std::string& message) {
    throw StepFailure{message, std::nullopt};
}

[[noreturn]] void failAgainst(const std::string& message, const Picture& expected) {
    throw StepFailure{message, expected};
}

// Turns a number of seconds into the host's microseconds, rounded to the nearest: "0.25" becomes
// 250000. Text after the number and negative values are refused, so "2s" fails, because only one
// of its two characters was used.
int64_t seconds(const std::string& text) {
    try {
        size_t used = 0;
        const double value = std::stod(text, &used);
        if (used == text.size() && value >= 0) {
            // Adding a half before the cast rounds instead of cutting off, so a decimal fraction
            // that the double holds slightly too low still gives the intended microsecond.
            return static_cast<int64_t>(value * second + 0.5);
        }
    } catch (const std::logic_error&) {
    }
    fail("'" + text + "' is not a number of seconds");
}

// The second of the day of a pin, HH:MM:SS; its second must be 2 mod 5, as on every front end.
int64_t pinnedSecond(const std::string& clock) {
    static const std::regex form(R"((\d\d):(\d\d):(\d\d))");
    std::smatch match;
    if (!std::regex_match(clock, match, form)) {
        fail("the clock '" + clock + "' is not HH:MM:SS");
    }
    // For example 12:00:02 gives 12 * 3600 + 0 + 2 = 43202, and 43202 % 5 is 2, so that pin is
    // accepted; 12:00:03 would be refused.
    const int64_t s = std::stoi(match[1]) * 3600 + std::stoi(match[2]) * 60 + std::stoi(match[3]);
    if (s % 5 != 2) {
        fail("start time " + clock + ": the second of the day is not 2 mod 5");
    }
    return s;
}

// climate-snapshot's key notation: \r Enter, \b Backspace, \t Tab, \a Ctrl+G, \\ a backslash.
std::string decodeKeys(const std::string& text) {
    std::string keys;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash that is the last character has nothing to escape and is kept as it stands;
        // anywhere else it takes the next character with it.
        if (text[i] != '\\' || i + 1 == text.size()) {
            keys += text[i];
            continue;
        }
        const char escaped = text[++i];
        const std::map<char, char> escapes = {
            {'r', '\r'}, {'b', '\b'}, {'t', '\t'}, {'a', '\a'}, {'\\', '\\'}};
        const auto found = escapes.find(escaped);
        if (found == escapes.end()) {
            fail("unknown escape '\\" + std::string(1, escaped) + "' in '" + text + "'");
        }
        keys += found->second;
    }
    return keys;
}

// The result has at least one part: empty text gives one empty part, and a separator at the end
// gives an empty last one. "7,,2" gives "7", "" and "2".
std::vector<std::string> splitAt(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        // At the last part `at` is `npos`, and the oversized length that results is cut by
        // `substr` to the end of the text.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos) {
            return parts;
        }
        start = at + 1;
    }
}

// --- Pictures ------------------------------------------------------------------------------

Picture fromSurface(SurfacePicture surface) {
    // Takes the surface by value and moves its pixels on, so a picture made from a temporary
    // copies no pixel data.
    return {surface.width, surface.height, std::move(surface.rgb)};
}

// Copies the pixels, because callers go on using the page for its box number and its run.
Picture fromOracle(const OraclePage& page) {
    return {screenWidth, screenHeight, page.rgb};
}

// --- A run ---------------------------------------------------------------------------------

const std::map<std::string, char> typedNames = {
    {"Return", '\r'}, {"BackSpace", '\b'}, {"Tab", '\t'}, {"ctrl+g", '\a'}};
const std::set<std::string> suspendKeys = {"Pause", "ctrl+Num_Lock"};
// Kept apart from the other keys because they leave a pause, the answers and the loop's keys as
// they are.
const std::set<std::string> frontEndKeys = {"alt+Return", "ctrl+F11", "ctrl+F12"};

// The two "Over" kinds come from switching maps within a run. `doMap` takes `altitudeOver` after
// `temperature` or `temperatureOver`, and `temperatureOver` after `altitudeOver`, since both
// compare with the picture of the first reveal.
enum class MapKind { none, temperature, altitude, altitudeOver, temperatureOver };

// What the last successful map step left behind. The temperature picture is handed on through the
// switches and stays empty after a plain altitude map.
struct MapShown {
    MapKind kind = MapKind::none;
    int scale = 1;
    Picture temperature; // the temperature map as its full reveal showed it
};

// The state that the steps of one run share. Beside the host it keeps a record of what the engine
// has received (seed, answers, loop keys), from which the oracle can draw the same run again; a
// key that is not recorded here makes the two drift apart.
struct Run {
    std::vector<std::string>& said;
    std::string label;
    std::unique_ptr<LockstepHost> host;
    std::optional<std::string> clock;
    uint32_t seedMs = 0;
    std::string typed; // raw keys of the dialogue
    // Keyed by the number of boxes painted when the key arrived. Several keys may arrive at the
    // same box, and a multimap keeps those in the order they were inserted.
    std::multimap<long, char> loopKeys;
    // Where a switched map begins: the `-over` maps count their reveal or sweeps from this box.
    long lastLoopKeyBox = 0;
    // Set by a suspend key: the next key ends the pause and is recorded nowhere.
    bool swallow = false;
    // Set by `doPause` once the picture has proved to stand, and cleared in `sendKeys` by the next
    // key that is neither the window's own nor a suspend key.
    bool suspended = false;
    // Taken by `doFullScreen` and valid until a key may change the picture; `expectedPicture`
    // falls back on it while no map runs.
    std::optional<Picture> standing;
    // The picture of the last pause, from which `doStatus` reads the status line.
    std::optional<Picture> paused;
    MapShown map;
    std::map<std::string, Picture> shots;
    std::optional<Picture> lastShot; // the window's picture as the last step saw it

    void say(const std::string& text) { said.push_back(label + ": " + text); }
    void skip(const std::string& step, const std::string& why) {
        say("not in one process: " + step + " (" + why + ")");
    }
};

// Steps get their host through this, so one that comes before `start` fails with a message instead
// of using a null pointer.
LockstepHost& hostOf(Run& run) {
    if (!run.host) {
        fail("no start before this step");
    }
    return *run.host;
}

// Refreshes the window, reads its surface and keeps a copy in the run, so that a later failure can
// save what was last seen. No host time passes.
Picture shot(Run& run) {
    run.lastShot = fromSurface(currentPicture(hostOf(run)));
    return *run.lastShot;
}

int enters(const std::string& typed) {
    return static_cast<int>(std::count(typed.begin(), typed.end(), '\r'));
}

// The dialogue has five questions, each ended by Enter, so the fifth Enter sends later keys to the
// display loop.
bool dialogueOver(const Run& run) {
    return enters(run.typed) >= 5;
}

// After a finished dialogue this gives six parts: the five answers and an empty one behind the
// last Enter.
std::vector<std::string> answersOf(const Run& run) {
    return splitAt(run.typed, '\r');
}

// The scale is the fifth answer. An answer that is missing, empty or not a number counts as 1.
int mapScale(const Run& run) {
    const std::vector<std::string> answers = answersOf(run);
    if (answers.size() < 5 || answers[4].empty()) {
        return 1;
    }
    try {
        return std::stoi(answers[4]);
    } catch (const std::logic_error&) {
        return 1;
    }
}

// Presses the keys one by one, each handled by the window's event pass before the next, and
// follows where each goes as the engine does: the window's own keys reach nobody, the key
// after a pause only ends it, the dialogue takes what is typed until its fifth Enter, and the
// display loop what comes after, from the box the logic had painted when it arrived.
void sendKeys(Run& run, const std::vector<std::string>& words) {
    LockstepHost& host = hostOf(run);
    for (const std::string& word : words) {
        // One word can hold several keys: "Pause,x" presses two. Empty parts and "-" press
        // nothing.
        for (const std::string& key : splitAt(word, ',')) {
            if (key.empty() || key == "-") {
                continue;
            }
            if (!pressKey(key)) {
                fail("no key '" + key + "' to press");
            }
            // The key is only queued until an event pass handles it. Waiting for that pass before
            // `host.boxes` is read makes the recorded box the one at which the key took effect.
            takeEventPass(host);
            if (frontEndKeys.count(key) != 0) {
                advance(host, keyGap);
                continue;
            }
            // An ordinary key may set the logic going again, so neither the pause nor the picture
            // kept for it can be relied on afterwards.
            if (suspendKeys.count(key) == 0) {
                run.suspended = false;
                run.standing.reset();
            }
            std::optional<char> character;
            if (key.size() == 1) {
                character = key[0];
            } else if (const auto named = typedNames.find(key); named != typedNames.end()) {
                character = named->second;
            }
            // This test must come first: in "Pause,x,1" the x only ends the pause, and the 1 is
            // the next key to be recorded. Recording the x too would give the oracle a key that
            // the logic did not get.
            if (run.swallow) {
                run.swallow = false;
            } else if (suspendKeys.count(key) != 0) {
                run.swallow = true;
            } else if (character && !dialogueOver(run)) {
                run.typed += *character;
            } else if (character) {
                // `character` is empty for a named key outside `typedNames`; such a key is pressed
                // but not recorded.
                run.loopKeys.insert({host.boxes, *character});
                run.lastLoopKeyBox = host.boxes;
            }
            advance(host, keyGap);
        }
    }
}

// climate-snapshot's page for where the logic stands now: the clock, the answers and the
// display loop's keys so far, stopped at the box the window's logic has painted.
OraclePage pageNow(Run& run) {
    // The host's logic stands while a step runs, so this count cannot change before the page has
    // been drawn.
    const long boxes = hostOf(run).boxes;
    if (boxes == 0) {
        fail("no map has been painted yet to compare with");
    }
    return mapPage(run.seedMs, run.typed, run.loopKeys,
                   [boxes](const ClimateState&, long painted) { return painted == boxes; });
}

// What the window should show now: while a map runs, the map as the snapshot has it at this
// box; while the logic stands, the picture taken before; nothing known otherwise.
std::optional<Picture> expectedPicture(Run& run) {
    // A suspended map is left to the standing picture, although `pageNow` could draw it: `doPause`
    // has already compared the two.
    if (run.map.kind != MapKind::none && !run.suspended) {
        return fromOracle(pageNow(run));
    }
    return run.standing;
}

// Gives no problem when nothing is known to compare with, so a caller then accepts whatever the
// window shows.
std::optional<std::string> pictureProblem(Run& run, const Picture& shown) {
    const std::optional<Picture> expected = expectedPicture(run);
    return expected ? difference(shown, *expected) : std::nullopt;
}

[[noreturn]] void failAgainstNow(Run& run, const std::string& message) {
    if (const std::optional<Picture> expected = expectedPicture(run)) {
        failAgainst(message, *expected);
    }
    fail(message);
}

// Lets time run until the picture has no problem, for at most `bound`; the last problem.
std::optional<std::string>
untilPicture(Run& run, int64_t bound,
             const std::function<std::optional<std::string>(const Picture&)>& problemOf) {
    // Set anew at each look. `advanceUntil` looks once before any time passes, after each window
    // turn and again when the time is up, so what is returned belongs to the last picture taken.
    std::optional<std::string> problem;
    advanceUntil(hostOf(run), bound, [&] {
        problem = problemOf(shot(run));
        return !problem;
    });
    return problem;
}

// Catches a logic that ended early, and reports its exit status, before a later step fails for a
// less telling reason.
void expectRunning(Run& run, const std::string& when) {
    if (hostOf(run).finished) {
        fail("the program ended " + when + " with status " +
             std::to_string(hostOf(run).exitStatus));
    }
}

// --- The steps -----------------------------------------------------------------------------

void doStart(Run& run, const std::vector<std::string>& options) {
    // One host serves the whole run; a second one would replace a session whose logic thread is
    // still going.
    if (run.host) {
        fail("a second start in one run");
    }
    bool demo = false;
    HostClock clock;
    clock.startSecond = 12 * 3600 + 2; // a start without a pin still needs one here
    for (const std::string& option : options) {
        if (option == "demo") {
            // Must be tested before the `clock=` prefix below, which would match this option too
            // and then refuse "still" as a time.
            demo = true;
        } else if (option == "clock=still") {
            clock.still = true;
            run.clock = "still";
        } else if (option.rfind("clock=", 0) == 0) {
            // Six characters are dropped, the length of "clock=", so "clock=12:00:02" leaves
            // "12:00:02".
            run.clock = option.substr(6);
            clock.startSecond = pinnedSecond(*run.clock);
        } else {
            fail("no start option '" + option + "'");
        }
    }
    // The clock aligns to the next second and the seed is read there.
    run.seedMs = static_cast<uint32_t>((clock.startSecond + 1) % 86400 * 1000);
    run.host = std::make_unique<LockstepHost>();
    std::string why;
    // Both programs have the same signature, so everything after this line treats the demo and the
    // map alike.
    const std::function<void(Console&)> logic = demo ? runErrorDemo : runClimateProgram;
    if (!startHost(*run.host, clock, logic, why)) {
        // Without a host the handler in `runScenarioInProcess` has nothing to finish; no logic
        // thread has been started at this point.
        run.host.reset();
        fail("the session did not start: " + why);
    }
    // With a still clock the text screen's height is awaited, otherwise that of the graphics
    // screen. The step returns when the window has reached this size, so later steps can type at
    // once.
    const int height = clock.still ? textScreenHeight : screenHeight;
    const bool shown = advanceUntil(*run.host, patience, [&] {
        const Picture picture = shot(run);
        return picture.width == screenWidth && picture.height == height;
    });
    if (!shown) {
        const Picture picture = shot(run);
        fail("the window is " + std::to_string(picture.width) + "x" +
             std::to_string(picture.height) + ", not 640x" + std::to_string(height));
    }
}

void doTitle(Run& run, const std::string& expected) {
    // Called for its check alone: the title can only be asked for after a start.
    hostOf(run);
    const std::string title = windowTitle();
    if (title != expected) {
        fail("the title is '" + title + "', not '" + expected + "'");
    }
}

// Types each answer character by character with an Enter behind it. "7,,2" presses 7, Return,
// Return, 2, Return, so an empty part takes a question's default, while "-" types nothing, not
// even the Enter.
void doAnswers(Run& run, const std::vector<std::string>& answers) {
    std::vector<std::string> keys;
    for (const std::string& word : answers) {
        for (const std::string& answer : splitAt(word, ',')) {
            if (answer == "-") {
                continue;
            }
            for (const char c : answer) {
                keys.emplace_back(1, c);
            }
            keys.emplace_back("Return");
        }
    }
    sendKeys(run, keys);
}

void doRunning(Run& run, const std::string& wait) {
    advance(hostOf(run), seconds(wait));
    expectRunning(run, "after its answers");
}

// The window's size: its surface's, unless it fills the screen.
void doSize(Run& run, const std::string& expected) {
    std::string size;
    // A change of size can take several passes, so the size is read again after each window turn
    // until it fits or the patience runs out.
    const bool reached = advanceUntil(hostOf(run), patience, [&] {
        const Picture picture = shot(run);
        size = hostOf(run).session->window.video.fullScreen
                   ? "full screen"
                   : std::to_string(picture.width) + "x" + std::to_string(picture.height);
        return size == expected;
    });
    if (!reached) {
        fail("the window is " + size + ", not " + expected);
    }
}

void doQuestions(Run& run, const std::string& keys) {
    // The keys are only decoded for the oracle here; they must have been typed into the window by
    // an earlier step.
    const Picture expected = fromOracle(questionsPage(decodeKeys(keys)));
    const std::optional<std::string> problem = untilPicture(
        run, patience, [&](const Picture& shown) { return differenceBarCursor(shown, expected); });
    if (problem) {
        failAgainst("the window does not show the answers " + keys +
                        " as climate-snapshot does: " + *problem,
                    expected);
    }
    run.say("the answers " + keys + " as climate-snapshot draws them, the input cursor apart");
}

void doRegion(Run& run, const std::vector<std::string>& args) {
    // The arguments are the keys for the oracle's page, then left, top, right and bottom in
    // pixels.
    const Picture expected = fromOracle(questionsPage(decodeKeys(args[0])));
    const int x0 = std::stoi(args[1]);
    const int y0 = std::stoi(args[2]);
    const int x1 = std::stoi(args[3]);
    const int y1 = std::stoi(args[4]);
    const std::optional<std::string> problem =
        untilPicture(run, patience, [&](const Picture& shown) {
            return differenceIn(shown, expected, x0, y0, x1, y1);
        });
    if (problem) {
        failAgainst("pixels " + args[1] + "," + args[2] + " to " + args[3] + "," + args[4] +
                        " are not climate-snapshot's for " + args[0] + ": " + *problem,
                    expected);
    }
    run.say("pixels " + args[1] + "," + args[2] + " to " + args[3] + "," + args[4] +
            " as climate-snapshot draws " + args[0]);
}

// Lets the window's logic run to the box at which climate-snapshot's run first meets `stop`,
// holds it there, and compares the whole picture with that page. Returns the page.
OraclePage showMap(Run& run, int64_t bound, const std::string& what, const BoxStop& stop) {
    LockstepHost& host = hostOf(run);
    // The first such box the window's logic has not passed yet (typing the last answer may
    // have taken it beyond the first).
    const long painted = host.boxes;
    OraclePage expected =
        mapPage(run.seedMs, run.typed, run.loopKeys, [&](const ClimateState& state, long boxes) {
            // `stop` must stand on the left of the `&&`: the stops keep a tally and have to see
            // every box, also those the window has already passed. The other way round they would
            // miss boxes and their tally would end too late.
            return stop(state, boxes) && boxes >= painted;
        });
    if (!expected.stopped) {
        fail("climate-snapshot's run for these answers and keys shows no " + what);
    }
    // Set before time runs on, so the logic stops exactly at this box and not somewhere in the
    // window's next 16 ms. If it is already there, it is held at once.
    host.holdAtBox = expected.boxes;
    const bool reached = advanceUntil(host, bound, [&] { return host.boxes >= expected.boxes; });
    if (!reached) {
        host.holdAtBox = 0;
        fail("the window's logic painted " + std::to_string(host.boxes) + " boxes in " +
             std::to_string(bound / second) + " s, not the " + std::to_string(expected.boxes) +
             " of the " + what);
    }
    // The picture is taken while the hold is still on, then the hold is lifted so that the next
    // step finds the logic free to run.
    const Picture shown = shot(run);
    host.holdAtBox = 0;
    if (const std::optional<std::string> problem = difference(shown, fromOracle(expected))) {
        failAgainst("at box " + std::to_string(expected.boxes) + " of the " + what +
                        " the window is not climate-snapshot's page: " + *problem,
                    fromOracle(expected));
    }
    return expected;
}

// A temperature map once every cell has been revealed since box `after`: the reveal paints
// one cell a box, and the box that paints the last of them ends it.
BoxStop fullReveal(long after) {
    // The tallies are shared pointers so that copies of the returned function count together; a
    // tally held by value would start again in each copy. There is one entry more than cells,
    // because cells are numbered from 1.
    auto revealed = std::make_shared<std::vector<bool>>(gridCells + 1, false);
    auto count = std::make_shared<long>(0);
    return [after, revealed, count](const ClimateState& state, long boxes) {
        // Boxes up to the switch, and those still painted in the other map mode after it, do not
        // belong to this reveal.
        if (boxes <= after || state.parameters.mapMode != 0) {
            return false;
        }
        const auto cell = static_cast<size_t>(state.cellIndex);
        // A cell counts the first time it is seen, so a cell painted twice does not end the reveal
        // early.
        if (cell >= 1 && cell <= static_cast<size_t>(gridCells) && !(*revealed)[cell]) {
            (*revealed)[cell] = true;
            ++*count;
        }
        return *count == gridCells;
    };
}

// An altitude map at the end of a sweep, two whole sweeps or more since box `after`.
BoxStop wholeSweeps(long after) {
    auto swept = std::make_shared<long>(0);
    return [after, swept](const ClimateState& state, long boxes) {
        if (boxes <= after || state.parameters.mapMode != 1) {
            return false;
        }
        // Computed from the run's own parameters, so the length of a sweep follows the map scale.
        const long sweep = mostCellBoxesInPass(state.parameters);
        ++*swept;
        // With a sweep of 2500 boxes this holds at 5000, 7500, 10000 and so on. The later
        // multiples matter: if the window's logic is already past box 5000, `showMap` goes on to
        // the next end of a sweep.
        return *swept >= 2 * sweep && *swept % sweep == 0;
    };
}

void doMap(Run& run, const std::vector<std::string>& args) {
    const std::string& kind = args[0];
    // Without a second argument the map has 30 s of the host's time.
    const int64_t bound = seconds(args.size() > 1 ? args[1] : "30");
    // The clock is empty when `start` gave no pin. Both cases are refused, as the oracle's pages
    // depend on the seed that was read from the pinned clock.
    if (!run.clock || *run.clock == "still") {
        fail("a map step needs a start with a pinned clock");
    }
    if (!dialogueOver(run)) {
        fail("a map step needs the five answers typed");
    }
    const int scale = mapScale(run);
    if (kind == "temperature") {
        // Counting from box 0 takes in the whole run since the first painted box.
        const OraclePage page = showMap(run, bound, "full temperature reveal", fullReveal(0));
        // And the table's own rule: every box centre and the panel as climate-snapshot's
        // command line draws them after 10001 passes.
        const Picture cli = fromOracle(passesPage(run.seedMs, run.typed, 10001));
        const Picture shown = fromOracle(page);
        // The two runs stop at different points, so only the box centres are compared here, not
        // whole pictures as in `showMap`.
        if (const auto problem = centresDiffer(shown, cli, scale)) {
            failAgainst("the full reveal is not climate-snapshot's after 10001 passes: " + *problem,
                        cli);
        }
        // Only at scale 1 is the panel compared with the command line's page as well; at other
        // scales the comparison in `showMap` has already covered it.
        if (scale == 1) {
            if (const auto problem = differenceIn(shown, cli, 456, 0, 640, 432)) {
                failAgainst("the panel is not climate-snapshot's: " + *problem, cli);
            }
        }
        run.map = {MapKind::temperature, scale, shown};
        run.say("the temperature map: at box " + std::to_string(page.boxes) +
                ", the whole window as climate-snapshot's page");
    } else if (kind == "altitude") {
        const OraclePage page =
            showMap(run, bound, "altitude map after whole sweeps", wholeSweeps(0));
        // Two passes on the command line are two whole sweeps, and more sweeps are expected to
        // leave the same picture, so this holds at whichever end of a sweep the window was
        // stopped.
        const Picture cli = fromOracle(passesPage(run.seedMs, run.typed, 2));
        if (const auto problem = difference(fromOracle(page), cli)) {
            failAgainst("the sweeps are not climate-snapshot's --passes 2: " + *problem, cli);
        }
        run.map = {MapKind::altitude, scale, {}};
        run.say("the altitude map: at box " + std::to_string(page.boxes) +
                ", the end of a sweep, the whole window as climate-snapshot's page and as "
                "its --passes 2");
    } else if (kind == "altitude-over" &&
               (run.map.kind == MapKind::temperature || run.map.kind == MapKind::temperatureOver)) {
        // Relies on the key that switched the maps being the last one the display loop received.
        const long from = run.lastLoopKeyBox;
        const OraclePage page = showMap(
            run, bound, "altitude map after whole sweeps since the switch", wholeSweeps(from));
        // The altitude map as a start on it draws it, under the panel the reveal left.
        std::vector<std::string> answers = answersOf(run);
        // The second answer chooses the map, and "1" is the altitude map. The other answers are
        // kept, so the page differs from this run in the starting map alone.
        answers[1] = "1";
        std::string swept;
        // Stops at five, because `answersOf` gives an empty sixth part that would add another
        // Enter.
        for (size_t i = 0; i < 5; ++i) {
            swept += answers[i] + "\r";
        }
        const Picture alone = fromOracle(passesPage(run.seedMs, swept, 2));
        const Picture shown = fromOracle(page);
        // Up to x = 456 the window must match a start on the altitude map; the panel to the right
        // of it is checked against the earlier reveal instead, as a fresh altitude run did not
        // draw that one.
        if (const auto problem = differenceIn(shown, alone, 0, 0, 456, 432)) {
            failAgainst("the map is not climate-snapshot's altitude map: " + *problem, alone);
        }
        if (const auto problem = differenceIn(shown, run.map.temperature, 456, 0, 640, 432)) {
            failAgainst("the panel is not the one the reveal left: " + *problem,
                        run.map.temperature);
        }
        // The first reveal's picture is carried along, so that a switch back can be measured
        // against it.
        run.map = {MapKind::altitudeOver, scale, run.map.temperature};
        run.say("switched to the altitude map at box " + std::to_string(from) +
                ": its map under the reveal's panel, the whole window as climate-snapshot's");
    } else if (kind == "temperature-over" && run.map.kind == MapKind::altitudeOver) {
        const long from = run.lastLoopKeyBox;
        const OraclePage page =
            showMap(run, bound, "full reveal after the switch", fullReveal(from));
        // Compared with the first reveal of this run rather than a new oracle page, which shows
        // that the altitude map in between left nothing at the box centres.
        if (const auto problem = centresDiffer(fromOracle(page), run.map.temperature, 1)) {
            failAgainst("the reveal over the altitude map is not the temperature map: " + *problem,
                        run.map.temperature);
        }
        run.map = {MapKind::temperatureOver, scale, run.map.temperature};
        run.say("revealed over the altitude map from box " + std::to_string(from) +
                ": every box centre as in the temperature map");
    } else {
        fail("no map '" + kind + "' here");
    }
}

// A picture that stands: no box painted and the same picture a quarter of a second later.
void doPause(Run& run, const std::string& key) {
    LockstepHost& host = hostOf(run);
    sendKeys(run, {key});
    // Gives the logic time to reach its wait and the window time to show the last box before the
    // first look.
    advance(host, 250 * millisecond);
    const long boxes = host.boxes;
    const Picture first = shot(run);
    advance(host, 250 * millisecond);
    // From here to the end of the function this name hides the constant for a second, so durations
    // below it must not use that constant.
    const Picture second = shot(run);
    if (host.boxes != boxes || difference(first, second)) {
        fail("the picture does not stand still after " + key);
    }
    // Before any map step, in the dialogue or the demo, there is no page to compare with, and
    // standing still is all that is asked.
    if (run.map.kind != MapKind::none) {
        const Picture expected = fromOracle(pageNow(run));
        if (const auto problem = difference(first, expected)) {
            failAgainst("suspended at box " + std::to_string(boxes) +
                            ", the window is not climate-snapshot's page: " + *problem,
                        expected);
        }
    }
    run.paused = first;
    run.suspended = true;
}

void doResume(Run& run, const std::string& key) {
    LockstepHost& host = hostOf(run);
    // Read before the key is sent, since `sendKeys` lets time run and the logic may paint again
    // before it returns.
    const long boxes = host.boxes;
    sendKeys(run, {key});
    const bool moved = advanceUntil(host, 5 * second, [&] { return host.boxes > boxes; });
    if (!moved) {
        fail("the logic did not go on after the key " + key);
    }
}

bool boxesReachStatusLine(const Run& run) {
    // The right side is 432, the top pixel row of text row 28. Scale 1 gives 5 + 4 * 101 = 409,
    // which stays above it; scale 2 gives 5 + 8 * 101 = 813, which reaches it.
    return 5 + 4 * run.map.scale * 101 >= 27 * 16;
}

void doStatus(Run& run, const std::string& kind) {
    if (!run.paused) {
        fail("no paused picture for its status line");
    }
    static const std::regex count(R"( (\d+) .*)");
    if (kind == "visited" || kind == "visited-over") {
        std::string shown = textIn(*run.paused, 28, 2, 40);
        std::smatch visited;
        // Above scale 1 the lowest boxes reach text row 28, and a pause may fall between a box
        // and the count printed after it: that box covers the count, rightly. The next pause
        // falls elsewhere.
        for (int again = 0;
             again < 5 && boxesReachStatusLine(run) && !std::regex_match(shown, visited, count);
             ++again) {
            run.say("suspended after a box over the count: '" + shown + "'; again");
            // The x is swallowed as the end of the pause, so trying again adds no key to the run
            // and the oracle's page stays comparable.
            doResume(run, "x");
            doPause(run, "Pause");
            shown = textIn(*run.paused, 28, 2, 40);
        }
        // Matched once more because `visited` points into `shown`, which the loop may have
        // replaced. The number is read only if the match succeeded.
        if (!std::regex_match(shown, visited, count) || std::stol(visited[1]) > 10000) {
            fail("suspended, the status line shows '" + shown + "', not a visited count");
        }
        if (kind == "visited-over") {
            // The last sweep ended with cell 10000; the count is printed over its number.
            const OraclePage page = pageNow(run);
            // Compares from the fourteenth character on, past the place where the visited count
            // was printed over the sweep's line.
            const std::string tail = sweepStatus(*page.run->state, 10000).substr(13);
            if (shown.substr(13, tail.size()) != tail) {
                fail("the status line shows '" + shown + "', not a visited count over '" + tail +
                     "'");
            }
        }
        run.say("suspended with " + std::string(visited[1]) + " cells visited");
        return;
    }
    if (kind != "sweep" ||
        (run.map.kind != MapKind::altitude && run.map.kind != MapKind::altitudeOver)) {
        fail("no status '" + kind + "' here");
    }
    // At these scales the line cannot be read reliably, so the step reports that and passes.
    if (run.map.scale >= 10) {
        run.say("suspended in the sweep (its boxes cover the status line)");
        return;
    }
    const std::string shown = textIn(*run.paused, 28, 2, 40);
    const std::vector<std::string> words = splitWords(shown);
    // Integer division: scale 1 gives 100 cells a side and 10000 in all, scale 3 gives 33 a side
    // and 1089 in all.
    const int side = 100 / run.map.scale;
    // Stays 0 when the line is empty or does not begin with digits, so the range check below
    // refuses those cases as well.
    int cell = 0;
    if (!words.empty() && std::regex_match(words[0], std::regex(R"(\d+)"))) {
        cell = std::stoi(words[0]);
    }
    if (cell < 1 || cell > side * side) {
        fail("the status line '" + shown + "' does not start with a cell of the sweep");
    }
    const OraclePage page = pageNow(run);
    // The pause can fall at any cell, so the cell number is taken from the window and the oracle's
    // state supplies the rest of the line.
    const std::string expected = sweepStatus(*page.run->state, cell);
    // Only the beginning is compared, as the text read from the screen can be longer than the
    // status.
    if (shown.substr(0, expected.size()) != expected) {
        fail("the status line shows '" + shown + "', not '" + expected + "'");
    }
    run.say("suspended at cell " + std::to_string(cell) + ": '" + expected + "'");
}

void doUnswitched(Run& run) {
    // Five looks 300 ms apart cover 1.5 s, in which a switch would show in the painted boxes.
    for (int look = 0; look < 5; ++look) {
        advance(hostOf(run), 300 * millisecond);
        const OraclePage page = pageNow(run);
        // Checks the premise first: if the recorded keys switch maps by themselves, equal pictures
        // would say nothing about the swallowed key.
        if (page.run->state->parameters.mapMode != 0) {
            fail("climate-snapshot's run has switched maps: the table's keys switch it");
        }
        if (const auto problem = difference(shot(run), fromOracle(page))) {
            failAgainst("the key that ended the pause reached the program: " + *problem,
                        fromOracle(page));
        }
    }
    run.say("the key that ended the pause switched nothing");
}

void doBusy(Run& run) {
    LockstepHost& host = hostOf(run);
    const long boxes = host.boxes;
    advance(host, 500 * millisecond);
    if (host.boxes == boxes) {
        fail("the logic does not seem to run: no box painted in 0.5 s");
    }
    run.say("running: " + std::to_string(host.boxes - boxes) + " boxes in 0.5 s");
}

void doIdle(Run& run) {
    LockstepHost& host = hostOf(run);
    const long boxes = host.boxes;
    const long busy = host.busyTurns;
    const Picture first = shot(run);
    advance(host, 2 * second);
    // Boxes alone are not enough: a logic that spins on yields paints nothing, but each time it
    // uses up its quantum the host counts a busy turn.
    if (host.boxes != boxes || host.busyTurns != busy) {
        fail("the logic ran while suspended: " + std::to_string(host.boxes - boxes) +
             " boxes in 2 s");
    }
    if (const auto problem = difference(shot(run), first)) {
        failAgainst("the picture changed while suspended: " + *problem, first);
    }
    run.say("suspended: nothing painted and the picture stood for 2 s");
}

void doFullScreen(Run& run) {
    LockstepHost& host = hostOf(run);
    const Picture before = shot(run);
    // Kept for `expectedPicture`, which needs it here and in `doWindow` when no map is running or
    // the map is suspended.
    run.standing = before;
    // Sent straight to the window without going through `sendKeys`, so the record of the run stays
    // as it was.
    pressKey("alt+Return");
    takeEventPass(host);
    if (!host.session->window.video.fullScreen) {
        fail("Alt+Enter did not turn full screen on");
    }
    const std::optional<std::string> problem =
        untilPicture(run, patience, [&](const Picture& p) { return pictureProblem(run, p); });
    if (problem) {
        failAgainstNow(run, "the full screen does not show the picture: " + *problem);
    }
    const Picture now = shot(run);
    // Full screen must not resize the surface; the picture comparisons rely on its unchanged size.
    if (now.width != before.width || now.height != before.height) {
        fail("the surface changed from " + std::to_string(before.width) + "x" +
             std::to_string(before.height) + " in full screen");
    }
    run.say("full screen: the surface as before, showing the " +
            std::string(run.map.kind != MapKind::none && !run.suspended ? "map" : "picture"));
    run.skip("full_screen", "the scaled screen, black around it and the window's place are "
                            "the window system's; the e2e tests see them");
}

void doWindow(Run& run) {
    LockstepHost& host = hostOf(run);
    pressKey("alt+Return");
    takeEventPass(host);
    if (host.session->window.video.fullScreen) {
        fail("a second Alt+Enter did not leave full screen");
    }
    // The size is awaited first, so that the picture below is compared at the window's normal
    // size.
    doSize(run, "640x480");
    const std::optional<std::string> problem =
        untilPicture(run, patience, [&](const Picture& p) { return pictureProblem(run, p); });
    if (problem) {
        failAgainstNow(run, "the picture is not shown again after full screen: " + *problem);
    }
    run.say("back from full screen, showing " +
            std::string(run.map.kind != MapKind::none && !run.suspended ? "the map"
                                                                        : "what it showed"));
}

// `sent`: when the request to end was made, for the time the end took.
void waitForEnd(Run& run, std::optional<int64_t> sent, int want, const std::string& how,
                std::optional<int64_t> bound) {
    LockstepHost& host = hostOf(run);
    if (!advanceUntil(host, patience, [&] { return host.finished; })) {
        fail(how + ": the program did not end");
    }
    if (host.exitStatus != want) {
        fail(how + ": exit status " + std::to_string(host.exitStatus) + ", not " +
             std::to_string(want));
    }
    // Without a time of request there is nothing to measure from, so a bound is not looked at
    // either.
    if (!sent) {
        run.say(how + ": status " + std::to_string(want));
        return;
    }
    // `finishedAt` is noted by the logic's thread as it ends, so the time until the next look does
    // not count.
    const int64_t latency = host.finishedAt - *sent;
    run.say(how + ": status " + std::to_string(want) + " after " +
            std::to_string(latency / millisecond) + " ms of the host's time");
    // Tested after the time has been reported, so a run that was too slow still shows how long it
    // took.
    if (bound && latency > *bound) {
        fail(how + " took " + std::to_string(latency / millisecond) + " ms, over " +
             std::to_string(*bound / millisecond) + " ms");
    }
}

void doStop(Run& run, const std::vector<std::string>& args) {
    LockstepHost& host = hostOf(run);
    const std::string& how = args[0];
    expectRunning(run, "before " + how);
    // Taken before the request, so the time the window needs to handle the close or the key is
    // part of the result.
    const int64_t sent = host.now;
    if (how == "close") {
        requestWindowClose();
    } else {
        sendKeys(run, {how});
    }
    std::optional<int64_t> bound;
    if (args.size() > 1) {
        bound = seconds(args[1]);
    }
    waitForEnd(run, sent, 0, how, bound);
    run.skip("stop " + how, "what a process leaves behind (a core, output) is the e2e tests'");
}

void doEnds(Run& run, const std::string& status) {
    // For a program that ends by itself: a status is expected, but no time.
    waitForEnd(run, std::nullopt, std::stoi(status), "ended", std::nullopt);
}

bool boxShown(Run& run) {
    return hostOf(run).session->window.box.has_value();
}

void doError(Run& run) {
    sendKeys(run, {"e"});
    if (!advanceUntil(hostOf(run), patience, [&] { return boxShown(run); })) {
        fail("no error box after the error");
    }
}

void doAnswer(Run& run, const std::string& answer) {
    LockstepHost& host = hostOf(run);
    if (answer == "click-yes" || answer == "click-no") {
        if (!boxShown(run)) {
            fail("no box to click");
        }
        // Where the demo says its buttons are.
        const ErrorBoxLayout& box = *host.session->window.box;
        // The middle of the button's text row: row 20 gives 19 * 16 + 8 = 312. Across, a button
        // starting at column 10 is clicked at 72 + 28 = 100 for Yes and 72 + 24 = 96 for No.
        const int y = (box.buttonRow - 1) * 16 + 8;
        const int x =
            answer == "click-yes" ? (box.yesColumn - 1) * 8 + 28 : (box.noColumn - 1) * 8 + 24;
        clickAt(x, y);
        // The click is queued like a key and has no effect until an event pass takes it.
        takeEventPass(host);
        return;
    }
    sendKeys(run, {answer});
}

void doBox(Run& run, const std::string& state) {
    // Looked at once, with no time passing, while the other states are waited for.
    if (state == "none") {
        if (boxShown(run)) {
            fail("an error box before any error");
        }
        return;
    }
    // Any other word than "shown" means that the box has to be gone.
    const bool want = state == "shown";
    if (!advanceUntil(hostOf(run), patience, [&] { return boxShown(run) == want; })) {
        fail("the box is not " + state);
    }
}

void doUnchanged(Run& run, const std::vector<std::string>& args) {
    const auto kept = run.shots.find(args[0]);
    if (kept == run.shots.end()) {
        fail("no picture '" + args[0] + "'");
    }
    const Picture now = shot(run);
    // The arguments are the picture's name and the top and bottom pixel rows; the whole width is
    // compared.
    if (const auto problem =
            differenceIn(now, kept->second, 0, std::stoi(args[1]), now.width, std::stoi(args[2]))) {
        failAgainst("rows " + args[1] + " to " + args[2] + " changed since the picture '" +
                        args[0] + "': " + *problem,
                    kept->second);
    }
}

void doContinued(Run& run, const std::string& count) {
    std::string shown;
    const std::optional<std::string> problem =
        untilPicture(run, patience, [&](const Picture& picture) -> std::optional<std::string> {
            shown = textIn(picture, 3, 11, 3);
            // The blanks on both sides belong to the comparison, so a 12 on the screen is not
            // taken for a 2.
            if (shown == " " + count + " ") {
                return std::nullopt;
            }
            return "row 3 shows '" + shown + "'";
        });
    if (problem) {
        fail("the logic did not go on after Yes: " + *problem);
    }
    run.say("the logic went on: Continued: " + count);
}

// Dispatches on the first word, so `words` must not be empty. Steps that index their arguments
// check the number first with `arguments`; optional ones get their default through `argument`.
void takeStep(Run& run, const std::vector<std::string>& words) {
    const std::string& name = words[0];
    const std::vector<std::string> args(words.begin() + 1, words.end());
    const auto arguments = [&](size_t least, size_t most) {
        if (args.size() < least || args.size() > most) {
            fail("'" + name + "' takes " + std::to_string(least) + " to " + std::to_string(most) +
                 " arguments");
        }
    };
    const auto argument = [&](size_t i, const std::string& otherwise) {
        return i < args.size() ? args[i] : otherwise;
    };
    if (name == "say") {
        std::string text;
        for (const std::string& word : args) {
            text += (text.empty() ? "" : " ") + word;
        }
        // Added without the run's label, unlike the lines from `Run::say`.
        run.said.push_back(text);
    } else if (name == "start") {
        doStart(run, args);
    } else if (name == "title") {
        arguments(1, 1);
        doTitle(run, args[0]);
    } else if (name == "keys") {
        sendKeys(run, args);
    } else if (name == "answers") {
        doAnswers(run, args);
    } else if (name == "wait") {
        arguments(1, 1);
        advance(hostOf(run), seconds(args[0]));
    } else if (name == "running") {
        arguments(0, 1);
        doRunning(run, argument(0, "0"));
    } else if (name == "size") {
        arguments(1, 1);
        doSize(run, args[0]);
    } else if (name == "questions") {
        arguments(1, 1);
        doQuestions(run, args[0]);
    } else if (name == "region") {
        arguments(5, 5);
        doRegion(run, args);
    } else if (name == "map") {
        arguments(1, 2);
        doMap(run, args);
    } else if (name == "pause") {
        arguments(0, 1);
        doPause(run, argument(0, "Pause"));
    } else if (name == "status") {
        arguments(1, 1);
        doStatus(run, args[0]);
    } else if (name == "resume") {
        arguments(0, 1);
        doResume(run, argument(0, "x"));
    } else if (name == "unswitched") {
        doUnswitched(run);
    } else if (name == "busy") {
        doBusy(run);
    } else if (name == "idle") {
        doIdle(run);
    } else if (name == "full_screen") {
        doFullScreen(run);
    } else if (name == "window") {
        doWindow(run);
    } else if (name == "stop") {
        arguments(1, 2);
        doStop(run, args);
    } else if (name == "ends") {
        arguments(1, 1);
        doEnds(run, args[0]);
    } else if (name == "error") {
        doError(run);
    } else if (name == "answer") {
        arguments(1, 1);
        doAnswer(run, args[0]);
    } else if (name == "box") {
        arguments(1, 1);
        doBox(run, args[0]);
    } else if (name == "shot") {
        arguments(1, 1);
        // A second picture under the same name replaces the first.
        run.shots[args[0]] = shot(run);
    } else if (name == "unchanged") {
        arguments(3, 3);
        doUnchanged(run, args);
    } else if (name == "continued") {
        arguments(1, 1);
        doContinued(run, args[0]);
    } else {
        // An unknown step fails the run, so a misspelt one is not passed over.
        fail("no step '" + name + "'");
    }
}

} // namespace

namespace {

bool writePng(const std::filesystem::path& file, const Picture& picture) {
    const std::vector<uint8_t> png = encodePng(picture.width, picture.height, picture.rgb);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened leaves the stream in a failed state, so the result covers
    // that case too.
    return !png.empty() && static_cast<bool>(out);
}

// The window's last picture and the one it should have shown, kept for a failed run.
std::string keepPictures(const std::string& folder, const std::string& label, const Run& run,
                         const StepFailure& failure) {
    // An empty folder name means that no pictures are wanted.
    if (folder.empty() || (!run.lastShot && !failure.expected)) {
        return {};
    }
    std::string name;
    for (const char c : label) {
        // Everything but letters and digits becomes an underscore, so "a run/2" gives "a_run_2"
        // and the label cannot add a folder. The cast is needed because `isalnum` is undefined for
        // negative characters.
        name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
    }
    const std::string base = (std::filesystem::path(folder) / name).string();
    std::error_code error;
    // The error is not looked at here; if the folder is missing, the writes below fail and the
    // message says so.
    std::filesystem::create_directories(folder, error);
    bool written = true;
    if (run.lastShot) {
        written = writePng(base + "-window.png", *run.lastShot) && written;
    }
    if (failure.expected) {
        // `writePng` stands before the `&&` so that this picture is written even if the first one
        // failed.
        written = writePng(base + "-expected.png", *failure.expected) && written;
    }
    if (!written) {
        return " (no pictures kept: " + folder + " cannot be written)";
    }
    return " (the window's last picture" +
           std::string(failure.expected ? " and the expected one" : "") + ": " + base + "-*.png)";
}

} // namespace

// Returns an empty string on success and otherwise the first failure, after which no later step or
// run is taken. What the steps report is added to `said` as they go.
std::string runScenarioInProcess(const Scenario& scenario, const std::string& failureFolder,
                                 std::vector<std::string>& said) {
    if (!failureFolder.empty()) {
        std::error_code error;
        std::filesystem::remove_all(failureFolder, error); // an earlier run's would mislead
    }
    const std::vector<ScenarioRunSteps> runs = runsOf(scenario, frontEnd);
    if (runs.empty()) {
        // A scenario without a run for this front end counts as a failure, so it cannot pass by
        // testing nothing.
        return scenario.name + ": no run for " + frontEnd;
    }
    for (const ScenarioRunSteps& steps : runs) {
        // The values are given by position and must follow the order of `Run`'s fields. Each run
        // starts afresh; only `said` is shared.
        Run run{said, steps.label, nullptr, {}, 0, {}, {}, 0, false, false, {}, {}, {}, {}, {}};
        for (const TableStep& step : steps.steps) {
            try {
                takeStep(run, step.words);
            } catch (const StepFailure& failure) {
                std::string words;
                for (const std::string& word : step.words) {
                    words += (words.empty() ? "" : " ") + word;
                }
                if (run.host) {
                    // The logic's thread must be joined or let go before `run` is destroyed, since
                    // destroying a joinable `std::thread` ends the process. The result is ignored,
                    // as the step's own failure is what gets reported.
                    finishHost(run.host);
                }
                return steps.label + " (scenarios.txt line " + std::to_string(step.line) + ", " +
                       words + "): " + failure.message +
                       keepPictures(failureFolder, steps.label, run, failure);
            }
        }
        // Steps need not end the program themselves: a logic still running is stopped here, and
        // failing to stop is a failure of the run.
        if (run.host && !finishHost(run.host)) {
            return steps.label + ": the program did not end when its window closed";
        }
    }
    return {};
}
