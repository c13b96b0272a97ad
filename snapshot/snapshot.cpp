// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-snapshot: runs the program's logic headless, with a clock that stands still and
// scripted keys, and writes the screen page and the grids it ends with.

#include "frontend/operating_system.h"
#include "frontend/system_platform.h"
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
    "  --questions-only    stop after the fifth answer\n"
    "  --passes N          display-loop passes to run (default 10000)\n"
    "  --key P:KEYS        KEYS go into the key queue just before pass P (1-based); repeatable\n"
    "  --page FILE         write the page as 307200 bytes, one colour index a pixel\n"
    "  --png FILE          write the page as a 640x480 RGB PNG\n"
    "  --grids FILE        write 10001 lines 'I A T V': cell, altitude, temperature, mark\n"
    "  --icon SIZE:FILE    write the 400x400 map area (from pixel 9, 9) scaled down to a\n"
    "                      SIZExSIZE RGB PNG, SIZE 1..400; repeatable\n"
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

struct Options {
    uint32_t clockMs = 0;
    std::string typed = "\r\r\r\r\r";
    bool questionsOnly = false;
    long passes = 10000;
    std::map<long, std::string> keysBeforePass;
    std::string pageFile;
    std::string pngFile;
    std::string gridsFile;
    std::vector<std::pair<int, std::string>> icons; // size, file
    std::string gifFile;
    long frameCells = 0; // 0: not given
    long frameMs = 0;
    std::string legendFile;
};

struct UsageError {
    std::string message;
};

std::string decodeKeys(const std::string& option, const std::string& text) {
    std::string keys;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            keys += text[i];
            continue;
        }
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

long parseWhole(const std::string& option, const std::string& text, long low, long high) {
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end || value < low || value > high) {
        throw UsageError{option + ": '" + text + "' is not a whole number from " +
                         std::to_string(low) + " to " + std::to_string(high)};
    }
    return value;
}

uint32_t timeOfDayNow() {
    return static_cast<uint32_t>(localSecondOfDay(std::time(nullptr)).value_or(0)) * 1000u;
}

Options parseOptions(int argc, char** argv) {
    Options options;
    options.clockMs = timeOfDayNow();
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--help" || option == "-h") {
            std::fputs(usageText, stdout);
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
        const bool takesValue = option == "--clock-ms" || option == "--type" ||
                                option == "--passes" || option == "--key" || option == "--page" ||
                                option == "--png" || option == "--grids" || option == "--icon" ||
                                option == "--gif" || option == "--frame-cells" ||
                                option == "--frame-ms" || option == "--legend";
        if (!takesValue) {
            throw UsageError{"unknown option '" + option + "'"};
        }
        if (i + 1 == argc) {
            throw UsageError{option + " needs a value"};
        }
        const std::string value = argv[++i];
        if (option == "--clock-ms") {
            options.clockMs = static_cast<uint32_t>(parseWhole(option, value, 0, 86399999));
        } else if (option == "--type") {
            options.typed = decodeKeys(option, value);
        } else if (option == "--passes") {
            options.passes = parseWhole(option, value, 0, 1000000000);
        } else if (option == "--key") {
            const size_t colon = value.find(':');
            if (colon == std::string::npos) {
                throw UsageError{"--key: '" + value + "' is not P:KEYS"};
            }
            const long pass = parseWhole("--key", value.substr(0, colon), 1, 1000000000);
            options.keysBeforePass[pass] += decodeKeys("--key", value.substr(colon + 1));
        } else if (option == "--icon") {
            const size_t colon = value.find(':');
            if (colon == std::string::npos || colon + 1 == value.size()) {
                throw UsageError{"--icon: '" + value + "' is not SIZE:FILE"};
            }
            const int size = static_cast<int>(parseWhole("--icon", value.substr(0, colon), 1, 400));
            options.icons.emplace_back(size, value.substr(colon + 1));
        } else if (option == "--frame-cells") {
            options.frameCells = parseWhole(option, value, 1, 1000000000);
        } else if (option == "--frame-ms") {
            options.frameMs = parseWhole(option, value, 10, 655350);
            if (options.frameMs % 10 != 0) {
                // NOLINTNEXTLINE(performance-inefficient-string-concatenation): made once
                throw UsageError{option + ": '" + value +
                                 "' is not a multiple of 10 (GIF delays count hundredths "
                                 "of a second)"};
            }
        } else if (value.empty()) {
            throw UsageError{option + " needs a file name"};
        } else if (option == "--page") {
            options.pageFile = value;
        } else if (option == "--png") {
            options.pngFile = value;
        } else if (option == "--gif") {
            options.gifFile = value;
        } else if (option == "--legend") {
            options.legendFile = value;
        } else {
            options.gridsFile = value;
        }
    }
    if (options.gifFile.empty() && (options.frameCells != 0 || options.frameMs != 0)) {
        throw UsageError{options.frameCells != 0
                             ? "--frame-cells '" + std::to_string(options.frameCells) +
                                   "' needs --gif"
                             : "--frame-ms '" + std::to_string(options.frameMs) + "' needs --gif"};
    }
    if (!options.gifFile.empty() && options.questionsOnly) {
        throw UsageError{"--gif '" + options.gifFile +
                         "' needs the display loop, which --questions-only leaves out"};
    }
    options.frameCells = options.frameCells != 0 ? options.frameCells : 100;
    options.frameMs = options.frameMs != 0 ? options.frameMs : 100;
    return options;
}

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
    std::string keys = loopKeys;
    for (const auto& [pass, more] : options.keysBeforePass) {
        if (pass <= options.passes) {
            keys += more;
        }
    }
    const bool altitude = parameters.mapMode == 1 ||
                          std::any_of(keys.begin(), keys.end(),
                                      [](char key) { return selectsAltitudeMap(Text(1, key)); });
    const long long boxesInPass = altitude ? mostCellBoxesInPass(parameters) : 1;
    return static_cast<long long>(options.passes) * boxesInPass;
}

// The most frames a GIF can have after so many boxes: the cleared screen, one every
// frameCells boxes and the page the run ends with.
long long mostGifFrames(long long boxes, long frameCells) {
    return 2 + boxes / frameCells;
}

// The least --frame-cells that keeps so many boxes within the limit.
long long leastFrameCells(long long boxes) {
    return boxes / (gifFrameLimit - 1) + 1;
}

// The GIF's file while the run makes it, its bytes going out a buffer at a time.
struct GifFile {
    StagedFile file;
    std::vector<uint8_t> buffer;
    int error = 0; // errno of the write that failed
};

bool flushGifFile(GifFile& gif) {
    if (gif.error == 0 && !gif.buffer.empty() &&
        !writeStaged(gif.file, gif.buffer.data(), gif.buffer.size())) {
        gif.error = errno;
    }
    gif.buffer.clear();
    return gif.error == 0;
}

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

struct Output {
    std::string file;
    std::vector<uint8_t> bytes;
};

// Writes every output beside its place, then puts them all in place (staged_file.h), the GIF
// that the run wrote among them; or none when one fails.
bool writeOutputs(const std::vector<Output>& outputs, std::vector<StagedFile> staged) {
    bool ok = true;
    for (const Output& output : outputs) {
        StagedFile file;
        if (!openStaged(file, output.file)) {
            reportUnwritable(output.file, errno);
            ok = false;
            break;
        }
        bool written = writeStaged(file, output.bytes.data(), output.bytes.size());
        int error = errno;
        if (!closeStaged(file) && written) {
            written = false;
            error = errno;
        }
        staged.push_back(file);
        if (!written) {
            reportUnwritable(output.file, error);
            ok = false;
            break;
        }
    }
    return finishStaged(staged, ok) && ok;
}

} // namespace

int main(int argc, char** argv) {
    useBinaryStandardStreams();
    Options options;
    try {
        options = parseOptions(argc, argv);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "climate-snapshot: %s\nTry 'climate-snapshot --help'.\n",
                     error.message.c_str());
        return 2;
    }

    SnapshotScript script;
    script.clockMs = options.clockMs;
    script.typed = options.typed;
    script.questionsOnly = options.questionsOnly;
    script.passes = options.passes;
    script.keysBeforePass = options.keysBeforePass;
    SnapshotHooks hooks;
    hooks.askYesNo = [](const std::string& title, const std::string& text) {
        std::fprintf(stderr, "climate-snapshot: %s: %s (answered Yes)\n", title.c_str(),
                     text.c_str());
        return true;
    };

    // The GIF goes to its file as the run makes it, once the answers show that it cannot
    // run away. (The recording holds the file's sink: it goes first.)
    GifFile gifFile;
    GifRecording gif;
    long long gifBoxes = 0;
    bool gifOpened = false;
    hooks.afterDialogue = [&](SnapshotRun& run) {
        if (options.gifFile.empty()) {
            return;
        }
        gifBoxes = mostPaintedBoxes(options, run.state->parameters, run.loopKeys);
        if (mostGifFrames(gifBoxes, options.frameCells) > gifFrameLimit) {
            stopProgram();
        }
        gifOpened = openStaged(gifFile.file, options.gifFile);
        if (!gifOpened) {
            gifFile.error = errno;
            stopProgram();
        }
    };
    hooks.displayLoopStarted = [&](SnapshotRun& run) {
        if (gifOpened) {
            const int frameDelay = static_cast<int>(options.frameMs / 10);
            recordAnimation(*run.console, gif, options.frameCells, frameDelay,
                            std::max(300, frameDelay), intoGifFile(gifFile));
        }
    };
    SnapshotRun run;
    runSnapshot(run, script, hooks);
    const Console* const console = run.console.get();
    const ClimateState* const state = run.state.get();
    const ScriptedKeys& typed = run.typed;
    std::vector<StagedFile> staged;
    if (gifOpened) {
        // The last frame, then the file closed; a failure takes every output with it.
        bool written = finishGif(gif, console->page.shared) && flushGifFile(gifFile);
        if (!closeStaged(gifFile.file) && written) {
            gifFile.error = errno;
            written = false;
        }
        staged.push_back(gifFile.file);
        if (!written) {
            reportUnwritable(options.gifFile, gifFile.error != 0 ? gifFile.error : EIO);
            finishStaged(staged, false);
            return 1;
        }
    }
    if (typed.ranOut) {
        finishStaged(staged, false);
        std::fprintf(stderr,
                     "climate-snapshot: --type ran out of keys while question %d "
                     "waited for its answer\n",
                     typed.enters + 1);
        return 2;
    }
    if (mostGifFrames(gifBoxes, options.frameCells) > gifFrameLimit) {
        std::fprintf(stderr,
                     "climate-snapshot: --gif '%s' would take up to %lld frames, more than the "
                     "%lld a GIF may have: ask for fewer with --frame-cells %lld or more, or with "
                     "fewer --passes\n",
                     options.gifFile.c_str(), mostGifFrames(gifBoxes, options.frameCells),
                     gifFrameLimit, leastFrameCells(gifBoxes));
        return 2;
    }
    if (!options.gifFile.empty() && !gifOpened) {
        reportUnwritable(options.gifFile, gifFile.error);
        return 1;
    }
    std::vector<Output> outputs;
    if (!options.pageFile.empty()) {
        outputs.push_back({options.pageFile, pageIndices(console->page.shared)});
    }
    if (!options.pngFile.empty()) {
        outputs.push_back(
            {options.pngFile, encodePng(screenWidth, screenHeight, pageRgb(console->page.shared))});
    }
    if (!options.gridsFile.empty()) {
        outputs.push_back({options.gridsFile, gridLines(*state)});
    }
    for (const auto& [size, file] : options.icons) {
        outputs.push_back({file, encodePng(size, size, iconRgb(console->page.shared, size))});
    }
    if (!options.legendFile.empty()) {
        outputs.push_back({options.legendFile, colourKeyPng()});
    }
    if (outputs.empty() && staged.empty()) {
        std::fputs("climate-snapshot: nothing written: no --png, --page, --grids, --icon, --gif "
                   "or --legend was given\n",
                   stderr);
    }
    return writeOutputs(outputs, std::move(staged)) ? 0 : 1;
}
