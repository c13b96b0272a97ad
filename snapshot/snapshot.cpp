// climate-snapshot: runs the program's logic headless, with a clock that stands still and
// scripted keys, and writes the screen page and the grids it ends with.

#include "console/numbers.h"
#include "console/scripted_keys.h"
#include "frontend/operating_system.h"
#include "frontend/system_platform.h"
#include "generator/climate_program.h"
#include "generator/display_loop.h"
#include "snapshot/page_image.h"
#include "snapshot/snapshot_pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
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
    "                      (or one frame's time if that is longer)\n"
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
            std::exit(0);
        }
        if (option == "--version") {
            std::puts("climate-snapshot " CLIMATE_VERSION);
            std::exit(0);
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

#ifndef O_BINARY
#define O_BINARY 0 // only Windows has a text mode, which would turn every 10 into 13 10
#endif

// Puts the written temporary file in the place of the final one, replacing what is there
// (std::rename refuses to replace a file on Windows), and says so when it cannot.
bool replaceFile(const std::string& temporary, const std::string& file) {
    std::error_code error;
    std::filesystem::rename(temporary, file, error);
    if (error) {
        std::fprintf(stderr, "climate-snapshot: cannot replace '%s': %s\n", file.c_str(),
                     error.message().c_str());
    }
    return !error;
}

struct Output {
    std::string file;
    std::vector<uint8_t> bytes;
};

bool writeAll(int descriptor, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(descriptor, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<size_t>(written);
    }
    return true;
}

bool isRegularOrMissing(const std::string& file) {
    struct stat status {};
    return ::stat(file.c_str(), &status) != 0 ? errno == ENOENT : S_ISREG(status.st_mode);
}

// Writes every output under a fresh temporary name beside its place and renames them only once
// all are written, so a failure leaves no half-written file. A place that is not a regular
// file (a terminal, a pipe, /dev/stdout) is written to directly.
bool writeOutputs(const std::vector<Output>& outputs) {
    std::vector<std::pair<std::string, std::string>> staged; // temporary name, final name
    bool ok = true;
    for (const Output& output : outputs) {
        if (!ok) {
            break;
        }
        const bool direct = !isRegularOrMissing(output.file);
        std::string temporary = output.file + ".XXXXXX";
        const int descriptor = direct ? ::open(output.file.c_str(), O_WRONLY | O_TRUNC | O_BINARY)
                                      : ::mkstemp(temporary.data());
        ok = descriptor >= 0 && !output.bytes.empty() && writeAll(descriptor, output.bytes);
        if (descriptor >= 0) {
            ok = ::close(descriptor) == 0 && ok;
            if (!direct) {
                staged.emplace_back(temporary, output.file);
            }
        }
        if (!ok) {
            std::fprintf(stderr, "climate-snapshot: cannot write '%s': %s\n", output.file.c_str(),
                         std::strerror(errno));
        }
    }
    for (const auto& [temporary, file] : staged) {
        if (ok) {
            // mkstemp creates the file for its owner alone; give it the usual permissions.
            const mode_t mask = ::umask(0);
            ::umask(mask);
            ::chmod(temporary.c_str(), 0666 & ~mask);
            ok = replaceFile(temporary, file);
        }
        std::remove(temporary.c_str());
    }
    return ok;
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

    const auto console = std::make_unique<Console>();
    const auto state = std::make_unique<ClimateState>();
    ScriptedKeys typed{options.typed};
    console->platform = stillPlatform(options.clockMs);
    typeWhenAsked(*console, typed);
    console->platform.askYesNo = [](const std::string& title, const std::string& text) {
        std::fprintf(stderr, "climate-snapshot: %s: %s (answered Yes)\n", title.c_str(),
                     text.c_str());
        return true;
    };
    setClockBase(*console, 0, options.clockMs);

    GifRecording gif;
    runLogic(console->control, [&] {
        prepareRun(*console, *state, [&] {
            if (options.questionsOnly) {
                stopProgram();
            }
            // Keys typed beyond the fifth answer wait in the queue for the display loop.
            queueRemainingKeys(*console, typed);
        });
        startDisplayLoop(*console, *state);
        if (!options.gifFile.empty()) {
            const int frameDelay = static_cast<int>(options.frameMs / 10);
            recordAnimation(*console, gif, options.frameCells, frameDelay,
                            std::max(300, frameDelay));
        }
        for (long pass = 1; pass <= options.passes; ++pass) {
            const auto keys = options.keysBeforePass.find(pass);
            if (keys != options.keysBeforePass.end()) {
                queueKeys(*console, keys->second);
            }
            runDisplayPass(*console, *state);
        }
    });
    if (typed.ranOut) {
        std::fprintf(stderr,
                     "climate-snapshot: --type ran out of keys while question %d "
                     "waited for its answer\n",
                     typed.enters + 1);
        return 2;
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
    if (!options.gifFile.empty()) {
        outputs.push_back({options.gifFile, finishGif(gif, console->page.shared)});
    }
    if (!options.legendFile.empty()) {
        outputs.push_back({options.legendFile, colourKeyPng()});
    }
    if (outputs.empty()) {
        std::fputs("climate-snapshot: nothing written: no --png, --page, --grids, --icon, --gif "
                   "or --legend was given\n",
                   stderr);
    }
    return writeOutputs(outputs) ? 0 : 1;
}
