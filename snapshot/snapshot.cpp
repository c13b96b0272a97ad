// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-snapshot: runs the program's logic headless, with a clock that stands still and
// scripted keys, and writes the screen page and the grids it ends with.

#include "frontend/land_code.h"
#include "frontend/operating_system.h"
#include "frontend/screen_text.h"
#include "frontend/system_clock.h"
#include "generator/display_loop.h"
#include "snapshot/page_image.h"
#include "snapshot/snapshot_pictures.h"
#include "snapshot/snapshot_run.h"
#include "snapshot/staged_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* const usageText =
    "Usage: climate-snapshot [options]\n"
    "Runs the climate map headless and writes what the screen and the grids hold at the end.\n"
    "\n"
    "  --clock-ms MS       the clock reads MS milliseconds since local midnight (0..86399999)\n"
    "                      for the whole run; default: the current time of day\n"
    "  --type KEYS         keystrokes for the five questions (default: five Enters); keys left\n"
    "                      after the fifth answer wait in the key queue for the display loop\n"
    "  --land CODE         the clock reading and the keys of a land code (docs/land-code.md),\n"
    "                      in place of --clock-ms and --type\n"
    "  --show-land         print the land code of the run on standard output; without an\n"
    "                      output file, nothing is run\n"
    "  --questions-only    stop after the fifth answer\n"
    "  --passes N          display-loop passes to run (default 10000)\n"
    "  --key P:KEYS        KEYS go into the key queue just before pass P (1..--passes);\n"
    "                      repeatable\n"
    "  --page FILE         write the page as 307200 bytes, one colour index a pixel\n"
    "  --png FILE          write the page as a 640x480 RGB PNG\n"
    "  --grids FILE        write 10001 lines 'I A T V': cell, altitude, temperature, mark\n"
    "  --icon SIZE:FILE    write the 400x400 map area (from pixel 9, 9) scaled down to a\n"
    "                      SIZExSIZE RGB PNG, SIZE 1..400; repeatable\n"
    "  --pixel-icon SIZE:FILE  the same area scaled to SIZExSIZE by nearest pixel, so that it\n"
    "                      holds only the palette's colours, SIZE 1..1000; repeatable\n"
    "  --text FILE         write the 30 text rows the screen shows, from the characters\n"
    "                      printed there (a blank for any other cell), trailing blanks dropped\n"
    "  --gif FILE          write the run as an animated GIF, from the cleared screen after the\n"
    "                      fifth answer to the page --png writes, which is held for 3 s\n"
    "                      (or one frame's time if that is longer); at most 20000 frames:\n"
    "                      a run that could make more is refused before it starts\n"
    "  --frame-cells N     a GIF frame every N painted cell boxes (default 100)\n"
    "  --frame-ms MS       how long each GIF frame shows, a multiple of 10 (default 100)\n"
    "  --legend FILE       write the colour key of both maps as a PNG\n"
    "  -h, --help          show this text\n"
    "  --version           show the version\n"
    "\n"
    "In KEYS, \\r is Enter, \\b Backspace, \\t Tab, \\a Ctrl+G and \\\\ a backslash; every other\n"
    "character stands for itself.\n";

// What the command line asks for. An empty file name means that output is not wanted. parseOptions
// fills this in and checks that the options fit together, so the rest of the program reads it
// without checking again.
struct Options {
    uint32_t clockMs = 0;
    std::string typed = "\r\r\r\r\r";
    bool clockGiven = false;
    bool typeGiven = false;
    std::optional<std::string> land;
    bool showLand = false;
    bool questionsOnly = false;
    long passes = 10000;
    // Ordered by pass, so the first and last entries are the earliest and latest pass that gets
    // keys; the checks in parseOptions rely on that.
    std::map<long, std::string> keysBeforePass;
    std::string pageFile;
    std::string pngFile;
    std::string gridsFile;
    std::vector<std::pair<int, std::string>> icons; // size, file
    std::vector<std::pair<int, std::string>> pixelIcons;
    std::string textFile;
    std::string gifFile;
    long frameCells = 0; // 0: not given
    long frameMs = 0;
    std::string legendFile;
};

// Thrown for a command line that cannot be used; main catches it, prints the message and returns 2
// before any output has been opened.
struct UsageError {
    std::string message;
};

// Turns the escapes of a KEYS value into key characters; option serves only the error messages.
// The four characters 5\r7 become three keys: 5, Enter and 7.
std::string decodeKeys(const std::string& option, const std::string& text) {
    std::string keys;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            keys += text[i];
            continue;
        }
        // Stepping past the backslash here uses up the escaped character as well, so \\r reads as
        // a backslash and the letter r, not as a backslash and an Enter.
        if (++i == text.size()) {
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): made once, to throw
            throw UsageError{option + ": a lone backslash ends '" + text + "'"};
        }
        switch (text[i]) {
        case 'r':
            keys += '\r';
            break;
        case 'b':
            keys += '\b';
            break;
        case 't':
            keys += '\t';
            break;
        case 'a':
            keys += '\a';
            break;
        case '\\':
            keys += '\\';
            break;
        default:
            // NOLINTNEXTLINE(performance-inefficient-string-concatenation): made once, to throw
            throw UsageError{option + ": unknown escape '\\" + text[i] + "' in '" + text + "'"};
        }
    }
    return keys;
}

// Reads a decimal number between low and high, both included, and throws for anything else, so
// callers can narrow the result to the type their range fits.
long parseWhole(const std::string& option, const std::string& text, long low, long high) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // The number must use up the whole text: 12x stops at the x and is refused. from_chars skips
    // no blanks and takes no plus sign, so those are refused too, and a number too large for a
    // long comes back as an error.
    if (text.empty() || error != std::errc() || at != end || value < low || value > high) {
        throw UsageError{option + ": '" + text + "' is not a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high)};
    }
    return value;
}

// Whole seconds only, so the result is a multiple of 1000, at most 86399000 for the last second of
// the day. If the local time cannot be had, the clock reads midnight.
uint32_t timeOfDayNow() {
    return static_cast<uint32_t>(localSecondOfDay(std::time(nullptr)).value_or(0)) * 1000u;
}

// The options that take no value, and those that take one.
const char* const plainOptions[] = {"-h", "--help", "--version", "--questions-only", "--show-land"};
// Each name here needs its own branch in parseOptions: one without a branch would end in the last
// else and be taken for the grids file. Both lists also serve to notice an option standing where a
// value should be.
const char* const valueOptions[] = {"--clock-ms", "--type", "--land",        "--passes",
                                    "--key",      "--page", "--png",         "--grids",
                                    "--icon",     "--gif",  "--frame-cells", "--frame-ms",
                                    "--legend",   "--text", "--pixel-icon"};

bool isAmong(const std::string& text, const auto& names) {
    return std::any_of(std::begin(names), std::end(names),
                       [&](const char* name) { return text == name; });
}

// Takes the words from left to right, then checks how the options go together, so their order on
// the command line does not matter to those checks. A single-valued option given twice keeps the
// later value, while --key, --icon and --pixel-icon add up. The first problem found is thrown.
Options parseOptions(int argc, char** argv) {
    Options options;
    // Set before the loop, so that --clock-ms or --land can replace it.
    options.clockMs = timeOfDayNow();
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usageText, stdout);
            // Leaves at once, so words after this one are not looked at, but an error in an
            // earlier word has already been thrown.
            std::exit(0); // NOLINT(concurrency-mt-unsafe): climate-snapshot has one thread
        }
        if (option == "--version") {
            std::puts("climate-snapshot " CLIMATE_VERSION);
            std::exit(0); // NOLINT(concurrency-mt-unsafe): climate-snapshot has one thread
        }
        if (option == "--questions-only") {
            options.questionsOnly = true;
            continue;
        }
        if (option == "--show-land") {
            options.showLand = true;
            continue;
        }
        if (!isAmong(option, valueOptions)) {
            throw UsageError{"unknown option '" + option + "'"};
        }
        if (i + 1 == argc) {
            throw UsageError{option + " needs a value"};
        }
        // "--png --questions-only" lost its file name: the next word is an option, not a name.
        if (isAmong(argv[i + 1], plainOptions) || isAmong(argv[i + 1], valueOptions)) {
            const bool takesFile = option == "--page" || option == "--png" || option == "--grids" ||
                                   option == "--gif" || option == "--legend" || option == "--text";
            throw UsageError{option + " needs a value, and '" + argv[i + 1] + "' is an option" +
                             (takesFile
                                  ? std::string(" (a file of that name is './") + argv[i + 1] + "')"
                                  : std::string())};
        }
        // Moves past the value, so that the loop does not take it for an option. An empty value is
        // possible here: for --type it means no keys at all.
        const std::string value = argv[++i];
        if (option == "--clock-ms") {
            // The upper bound is the last millisecond of the day, which fits in 32 bits.
            options.clockMs = static_cast<uint32_t>(parseWhole(option, value, 0, 86399999));
            options.clockGiven = true;
        } else if (option == "--type") {
            options.typed = decodeKeys(option, value);
            options.typeGiven = true;
        } else if (option == "--land") {
            options.land = value;
        } else if (option == "--passes") {
            options.passes = parseWhole(option, value, 0, 1000000000);
        } else if (option == "--key") {
            // Only the first colon divides, so later ones are keys: 3:a:b puts the keys a:b before
            // pass 3.
            const size_t colon = value.find(':');
            if (colon == std::string::npos) {
                throw UsageError{"--key: '" + value + "' is not P:KEYS"};
            }
            const long pass = parseWhole("--key", value.substr(0, colon), 1, 1000000000);
            // Appending lets several --key options share a pass: 5:a followed by 5:b gives pass 5
            // the keys ab.
            options.keysBeforePass[pass] += decodeKeys("--key", value.substr(colon + 1));
        } else if (option == "--icon" || option == "--pixel-icon") {
            // The first colon ends the size, so the file name may hold colons itself:
            // 64:C:/map.png is size 64 and the file C:/map.png.
            const size_t colon = value.find(':');
            if (colon == std::string::npos || colon + 1 == value.size()) {
                std::string why = option;
                why.append(": '").append(value).append("' is not SIZE:FILE");
                throw UsageError{why};
            }
            const bool pixels = option == "--pixel-icon";
            // iconRgb averages whole page pixels and has none to spare above 400; pixelIconRgb may
            // repeat pixels, so it can go larger.
            const int size = static_cast<int>(
                parseWhole(option, value.substr(0, colon), 1, pixels ? 1000 : 400));
            (pixels ? options.pixelIcons : options.icons)
                .emplace_back(size, value.substr(colon + 1));
        } else if (option == "--frame-cells") {
            options.frameCells = parseWhole(option, value, 1, 1000000000);
        } else if (option == "--frame-ms") {
            // The upper bound is the longest delay a GIF frame can carry, 65535 hundredths of a
            // second, in milliseconds.
            options.frameMs = parseWhole(option, value, 10, 655350);
            if (options.frameMs % 10 != 0) {
                // NOLINTNEXTLINE(performance-inefficient-string-concatenation): made once
                throw UsageError{option + ": '" + value +
                                 "' is not a multiple of 10 (GIF delays count hundredths "
                                 "of a second)"};
            }
        } else if (value.empty()) {
            // Refused here once for all the file options, whose branches follow. Stored, an empty
            // name would read as an output that was not asked for.
            throw UsageError{option + " needs a file name"};
        } else if (option == "--page") {
            options.pageFile = value;
        } else if (option == "--png") {
            options.pngFile = value;
        } else if (option == "--gif") {
            options.gifFile = value;
        } else if (option == "--legend") {
            options.legendFile = value;
        } else if (option == "--text") {
            options.textFile = value;
        } else {
            // Only --grids is left, as unknown names were refused before the value was read.
            options.gridsFile = value;
        }
    }
    // Done after the loop, so that a clash with --clock-ms or --type is found whichever came
    // first.
    if (options.land) {
        if (options.clockGiven || options.typeGiven) {
            throw UsageError{"--land '" + *options.land +
                             "' names the clock and the keys itself: " +
                             (options.clockGiven ? "--clock-ms" : "--type") + " cannot go with it"};
        }
        const LandDecoding decoded = decodeLand(*options.land);
        if (!decoded.ok) {
            throw UsageError{"--land: " + decoded.error};
        }
        const int answers = answersIn(decoded.run.keys);
        if (answers < 5) {
            throw UsageError{"--land '" + *options.land + "' answers " + std::to_string(answers) +
                             " of the five questions: its land is not made yet"};
        }
        // A land code holds a clock tick, not a millisecond, so the run starts from the first
        // millisecond of that tick. showLand goes the other way, from milliseconds to the tick.
        options.clockMs = firstMillisecondOfTick(decoded.run.clockTick);
        options.typed = decoded.run.keys;
    }
    // Zero still means not given here, which is why the defaults are filled in only at the end.
    if (options.gifFile.empty() && (options.frameCells != 0 || options.frameMs != 0)) {
        throw UsageError{options.frameCells != 0
                             ? "--frame-cells '" + std::to_string(options.frameCells) +
                                   "' needs --gif"
                             : "--frame-ms '" + std::to_string(options.frameMs) + "' needs --gif"};
    }
    if (!options.keysBeforePass.empty() && options.questionsOnly) {
        throw UsageError{"--key '" + std::to_string(options.keysBeforePass.begin()->first) +
                         ":...' needs the display loop, which --questions-only leaves out"};
    }
    // The last entry has the highest pass, so one comparison covers them all. With --passes 0
    // there is no pass to give keys to, and each --key is refused.
    if (!options.keysBeforePass.empty() &&
        options.keysBeforePass.rbegin()->first > options.passes) {
        throw UsageError{"--key '" + std::to_string(options.keysBeforePass.rbegin()->first) +
                         ":...' is past the last pass, " + std::to_string(options.passes) +
                         " (--passes)"};
    }
    // --show-land alone prints the code and runs nothing.
    if (!options.showLand && options.pageFile.empty() && options.pngFile.empty() &&
        options.gridsFile.empty() && options.icons.empty() && options.pixelIcons.empty() &&
        options.textFile.empty() && options.gifFile.empty() && options.legendFile.empty()) {
        throw UsageError{"nothing to write: give --png, --page, --grids, --icon, --pixel-icon, "
                         "--text, --gif or --legend"};
    }
    if (!options.gifFile.empty() && options.questionsOnly) {
        throw UsageError{"--gif '" + options.gifFile +
                         "' needs the display loop, which --questions-only leaves out"};
    }
    options.frameCells = options.frameCells != 0 ? options.frameCells : 100;
    options.frameMs = options.frameMs != 0 ? options.frameMs : 100;
    return options;
}

// Prints the run's land code; false when the run's keys are more than a code holds.
bool showLand(const Options& options) {
    // The code is decoded again before it is printed: that is how keys that do not fit in a code
    // are noticed, and the decoder's message says why.
    const std::string code = encodeLand({clockTickAt(options.clockMs), options.typed});
    const LandDecoding decoded = decodeLand(code);
    if (!decoded.ok) {
        std::fprintf(stderr, "climate-snapshot: --show-land: %s\n", decoded.error.c_str());
        return false;
    }
    std::printf("%s\n", code.c_str());
    // Sends the code out before the run starts, whatever the run comes to.
    std::fflush(stdout);
    // Keys the display loop reads are the running map's, not the land's.
    size_t end = 0;
    // Stops just past the fifth Enter, or at the end of the keys if there are fewer. Five Enters
    // followed by ab leave end at 5, so the message below counts two keys.
    for (int answers = 0; end < options.typed.size() && answers < 5; ++end) {
        answers += options.typed[end] == '\r' ? 1 : 0;
    }
    if (answersIn(options.typed) == 5 && end < options.typed.size()) {
        std::fprintf(stderr,
                     "climate-snapshot: --show-land: the %zu keys after the fifth answer go to "
                     "the running map and are not part of the land code\n",
                     options.typed.size() - end);
    }
    return true;
}

bool writesOutputs(const Options& options) {
    return !options.pageFile.empty() || !options.pngFile.empty() || !options.gridsFile.empty() ||
           !options.icons.empty() || !options.pixelIcons.empty() || !options.textFile.empty() ||
           !options.gifFile.empty() || !options.legendFile.empty();
}

// One line a cell, with both cell 0 and cell gridCells included. The values are floating point and
// are rounded to whole numbers as they are printed.
std::vector<uint8_t> gridLines(const ClimateState& state) {
    std::string text;
    char line[96];
    for (int i = 0; i <= gridCells; ++i) {
        std::snprintf(line, sizeof line, "%d %.0f %.0f %.0f\n", i, state.altitudeGrid.cells[i],
                      state.temperatureGrid.cells[i], state.visitedGrid.cells[i]);
        text += line;
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

// The most frames a GIF may have: 33 minutes at the default 100 ms a frame, room for about 200
// altitude sweeps at the default --frame-cells. Without a bound one command line could ask for
// gigabytes and hours of encoding.
constexpr long long gifFrameLimit = 20000;

// The most cell boxes the run's passes can paint: every pass counts as a sweep once the
// altitude map may show, from the start when it is the map chosen, or when a key that selects
// it is among the keys the display loop will read; otherwise a pass paints at most one.
long long mostPaintedBoxes(const Options& options, const MapParameters& parameters,
                           const std::string& loopKeys) {
    // All keys the loop might read, in no particular order: only whether one of them selects the
    // altitude map matters here, not when.
    std::string keys = loopKeys;
    for (const auto& [pass, more] : options.keysBeforePass) {
        if (pass <= options.passes) {
            keys += more;
        }
    }
    const bool altitude = parameters.mapMode == 1 ||
                          std::any_of(keys.begin(), keys.end(),
                                      [](char key) { return selectsAltitudeMap(Text(1, key)); });
    // One such key makes every pass count as a sweep, even the passes before it, so the result is
    // an upper bound and can be far above what the run paints.
    const long long boxesInPass = altitude ? mostCellBoxesInPass(parameters) : 1;
    // Widened before multiplying, as up to 1000000000 passes of several boxes would not fit in 32
    // bits.
    return static_cast<long long>(options.passes) * boxesInPass;
}

// The most frames a GIF can have after so many boxes: the cleared screen, one every
// frameCells boxes and the page the run ends with.
long long mostGifFrames(long long boxes, long frameCells) {
    // With the defaults and at most one box a pass, 10000 passes paint up to 10000 boxes, and at
    // 100 boxes a frame that makes 102 frames.
    return 2 + boxes / frameCells;
}

// The least --frame-cells that keeps so many boxes within the limit.
long long leastFrameCells(long long boxes) {
    // Two frames are fixed, so boxes / frameCells may be at most gifFrameLimit - 2, which means
    // frameCells must be greater than boxes / (gifFrameLimit - 1). For 20000000 boxes this gives
    // 1001 and 19982 frames, while 1000 would give 20002.
    return boxes / (gifFrameLimit - 1) + 1;
}

// The GIF's file while the run makes it, its bytes going out a buffer at a time.
struct GifFile {
    // Not owned: it points into main's vector of staged files, which must not grow while this is
    // in use.
    const StagedFile* file = nullptr;
    std::vector<uint8_t> buffer;
    // Stays 0 until a write fails; from then on nothing more is written.
    int error = 0; // errno of the write that failed
};

// Writes out what has gathered and empties the buffer. After a failure the later bytes are
// dropped, so error keeps the first cause and each later call returns false too.
bool flushGifFile(GifFile& gif) {
    if (gif.error == 0 && !gif.buffer.empty() &&
        !writeStaged(*gif.file, gif.buffer.data(), gif.buffer.size())) {
        gif.error = errno;
    }
    gif.buffer.clear();
    return gif.error == 0;
}

// The sink refers to gif, which therefore has to outlive it. Bytes gather until there are at least
// 65536, so a true result may only mean that they are waiting. The last of them stay in the buffer
// until main flushes it after finishGif.
GifSink intoGifFile(GifFile& gif) {
    return [&gif](const uint8_t* bytes, size_t length) {
        gif.buffer.insert(gif.buffer.end(), bytes, bytes + length);
        return gif.buffer.size() < 65536 || flushGifFile(gif);
    };
}

void reportUnwritable(const std::string& file, int error) {
    std::fprintf(
        stderr, "climate-snapshot: cannot write '%s': %s\n", file.c_str(),
        std::strerror(error)); // NOLINT(concurrency-mt-unsafe): climate-snapshot has one thread
}

std::vector<uint8_t> screenTextLines(const ScreenPage& page) {
    std::string text;
    for (int row = 1; row <= textRows; ++row) {
        text += shownRowText(page, row) + '\n';
    }
    return std::vector<uint8_t>(text.begin(), text.end());
}

// Every output file the options name, in the order they are written.
std::vector<std::string> outputPlaces(const Options& options) {
    std::vector<std::string> places;
    // The GIF has to come first: main takes the first staged file for it and counts the others
    // from there. The rest must follow the order of outputBytes, as places and contents are paired
    // by position alone.
    for (const std::string* file :
         {&options.gifFile, &options.pageFile, &options.pngFile, &options.gridsFile}) {
        if (!file->empty()) {
            places.push_back(*file);
        }
    }
    for (const auto& [size, file] : options.icons) {
        places.push_back(file);
    }
    for (const auto& [size, file] : options.pixelIcons) {
        places.push_back(file);
    }
    if (!options.textFile.empty()) {
        places.push_back(options.textFile);
    }
    if (!options.legendFile.empty()) {
        places.push_back(options.legendFile);
    }
    return places;
}

// Opens every output before the run, so that one that cannot be written fails at once; none
// is left when one fails.
bool stageOutputs(const Options& options, std::vector<StagedFile>& staged) {
    for (const std::string& place : outputPlaces(options)) {
        StagedFile file;
        if (!openStaged(file, place)) {
            // Reported before the clean-up, whose own calls could change errno.
            reportUnwritable(place, errno);
            finishStaged(staged, false);
            return false;
        }
        staged.push_back(std::move(file));
    }
    return true;
}

// The bytes of every output but the GIF, in the order of outputPlaces.
std::vector<std::vector<uint8_t>> outputBytes(const Options& options, const Console& console,
                                              const ClimateState& state) {
    // A new output needs an entry here and one at the same point in outputPlaces; otherwise the
    // contents after it would go to the wrong files.
    std::vector<std::vector<uint8_t>> outputs;
    if (!options.pageFile.empty()) {
        outputs.push_back(pageIndices(console.page.shared));
    }
    if (!options.pngFile.empty()) {
        outputs.push_back(encodePng(screenWidth, screenHeight, pageRgb(console.page.shared)));
    }
    if (!options.gridsFile.empty()) {
        outputs.push_back(gridLines(state));
    }
    for (const auto& [size, file] : options.icons) {
        outputs.push_back(encodePng(size, size, iconRgb(console.page.shared, size)));
    }
    for (const auto& [size, file] : options.pixelIcons) {
        outputs.push_back(encodePng(size, size, pixelIconRgb(console.page.shared, size)));
    }
    if (!options.textFile.empty()) {
        outputs.push_back(screenTextLines(console.page));
    }
    if (!options.legendFile.empty()) {
        outputs.push_back(colourKeyPng());
    }
    return outputs;
}

} // namespace

int main(int argc, char** argv) {
    useBinaryStandardStreams();
    useUtf8Console();
    // Started from Explorer, with no command line: the help, kept until a key is pressed, as
    // the window would close with it at once.
    if (argc == 1 && consoleIsItsOwn()) {
        std::fputs(usageText, stdout);
        std::fputs("\nclimate-snapshot takes its options on the command line: start it from a "
                   "Command\nPrompt or PowerShell, as in\n  climate-snapshot --legend key.png\n",
                   stdout);
        waitForKeyInConsole();
        return 0;
    }
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const UsageError& error) {
        // Status 2 stands for a request that cannot be carried out, status 1 for an output that
        // cannot be written.
        std::fprintf(stderr, "climate-snapshot: %s\nTry 'climate-snapshot --help'.\n",
                     error.message.c_str());
        return 2;
    }
    if (options.showLand) {
        if (!showLand(options)) {
            return 2;
        }
        // With no output named the land code was all that was wanted; otherwise the run goes on
        // below.
        if (!writesOutputs(options)) {
            return 0;
        }
    }
    std::vector<StagedFile> staged;
    // Once this succeeds, each way out of main has to go through finishStaged, with false unless
    // everything was written.
    if (!stageOutputs(options, staged)) {
        return 1;
    }
    // The list is complete by now and is not added to again, so the signal handling covers every
    // output.
    removeOnStopSignal(staged);

    SnapshotScript script;
    script.clockMs = options.clockMs;
    script.typed = options.typed;
    script.questionsOnly = options.questionsOnly;
    script.passes = options.passes;
    script.keysBeforePass = options.keysBeforePass;
    SnapshotHooks hooks;
    // Nobody is there to answer, so each question gets a Yes and is noted on standard error, which
    // leaves standard output to the land code.
    hooks.askYesNo = [](const std::string& title, const std::string& text) {
        std::fprintf(stderr, "climate-snapshot: %s: %s (answered Yes)\n", title.c_str(),
                     text.c_str());
        std::fflush(stderr);
        return true;
    };

    // The GIF goes to its file as the run makes it, once the answers show that it cannot
    // run away. (The recording holds the file's sink: it goes first.)
    const bool makesGif = !options.gifFile.empty();
    GifFile gifFile;
    gifFile.file = makesGif ? &staged.front() : nullptr;
    GifRecording gif;
    // Stays 0 when no GIF is made; the frame count then comes to 2, and the check after the run
    // passes.
    long long gifBoxes = 0;
    // The frame bound depends on the map chosen in the dialogue and on the keys left over from it,
    // so it cannot be worked out earlier. Stopping here avoids the display loop; the same test
    // after runSnapshot gives the message.
    hooks.afterDialogue = [&](SnapshotRun& run) {
        if (!makesGif) {
            return;
        }
        gifBoxes = mostPaintedBoxes(options, run.state->parameters, run.loopKeys);
        if (mostGifFrames(gifBoxes, options.frameCells) > gifFrameLimit) {
            stopProgram();
        }
    };
    hooks.displayLoopStarted = [&](SnapshotRun& run) {
        if (makesGif) {
            // Exact, as parseOptions accepts only multiples of 10: the default 100 ms becomes 10
            // hundredths of a second. The last frame then gets 300, or 3 s, while --frame-ms 5000
            // would make both delays 500.
            const int frameDelay = static_cast<int>(options.frameMs / 10);
            run.cellBoxPainted = recordAnimation(*run.console, gif, options.frameCells, frameDelay,
                                                 std::max(300, frameDelay), intoGifFile(gifFile));
        }
    };
    SnapshotRun run;
    runSnapshot(run, script, hooks);
    // These point into run, which owns both and lives until main returns, so the page and the
    // grids can still be read after the loop has ended.
    const Console* const console = run.console.get();
    const ClimateState* const state = run.state.get();
    const ScriptedKeys& typed = run.typed;
    // Without all five answers there is no finished map to write. The Enters read so far count the
    // answered questions, so after three of them the message names question 4.
    if (typed.ranOut) {
        finishStaged(staged, false);
        std::fprintf(stderr,
                     "climate-snapshot: --type ran out of keys while question %d "
                     "waited for its answer\n",
                     typed.enters + 1);
        return 2;
    }
    // Repeats the test of the afterDialogue hook, now to explain the stop and to suggest a
    // --frame-cells value that would fit.
    if (mostGifFrames(gifBoxes, options.frameCells) > gifFrameLimit) {
        finishStaged(staged, false);
        std::fprintf(stderr,
                     "climate-snapshot: --gif '%s' would take up to %lld frames, more than the "
                     "%lld a GIF may have: ask for fewer with --frame-cells %lld or more, or with "
                     "fewer --passes\n",
                     options.gifFile.c_str(), mostGifFrames(gifBoxes, options.frameCells),
                     gifFrameLimit, leastFrameCells(gifBoxes));
        return 2;
    }
    // The GIF's last frame; a failure takes every output with it.
    if (makesGif && !(finishGif(gif, console->page.shared) && flushGifFile(gifFile))) {
        // If no write failed, the trouble was in the encoder, which leaves no errno, so a general
        // input/output error is named instead.
        reportUnwritable(options.gifFile, gifFile.error != 0 ? gifFile.error : EIO);
        finishStaged(staged, false);
        return 1;
    }
    const auto outputs = outputBytes(options, *console, *state);
    for (size_t i = 0; i < outputs.size(); ++i) {
        // The GIF, when there is one, holds place 0 and is already written, so output 0 belongs to
        // file 1; without it the positions agree.
        const StagedFile& file = staged[i + (makesGif ? 1 : 0)];
        if (!writeStaged(file, outputs[i].data(), outputs[i].size())) {
            reportUnwritable(file.place, errno);
            finishStaged(staged, false);
            return 1;
        }
    }
    // Only here, with every output written, are the files kept; if that fails, the status is 1 as
    // for a failed write.
    return finishStaged(staged, true) ? 0 : 1;
}
