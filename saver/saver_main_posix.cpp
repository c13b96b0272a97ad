// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-map-saver on the desktop: a hack of the screen saver daemon. It draws into the window
// the daemon hands it ($XSCREENSAVER_WINDOW), the one --window-id names or the root window, and
// the daemon ends it with SIGTERM, which it takes as the end of its work: status 0, no word.

#include "saver_program.h"

#include "window/handed_window.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int usageStatus = 2;

int refuse(const std::string& problem) {
    std::fprintf(stderr, "climate-map-saver: %s\n", problem.c_str());
    return usageStatus;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const SaverParse parse = parseSaverOptions(arguments, monthToday());
    if (parse.help) {
        std::fputs(saverUsage().c_str(), stdout);
        return 0;
    }
    if (!parse.options) {
        return refuse(parse.error);
    }
    SaverOptions options = *parse.options;
    // The daemon's window, unless the command line names another.
    // NOLINTNEXTLINE(concurrency-mt-unsafe): read before any thread starts
    const char* daemonWindow = std::getenv("XSCREENSAVER_WINDOW");
    if (!options.windowId && daemonWindow != nullptr && *daemonWindow != '\0') {
        const SaverParse fromDaemon =
            parseSaverOptions({"--window-id", daemonWindow}, options.answers.month);
        if (!fromDaemon.options) {
            return refuse("XSCREENSAVER_WINDOW: " + fromDaemon.error);
        }
        options.windowId = fromDaemon.options->windowId;
    }
    WindowRole role;
    role.input = WindowInput::none;
    role.stopSignalsEndCleanly = true;
    if (options.windowId || options.root) {
        const HandedWindow handed =
            options.windowId ? handWindowToSdl(*options.windowId) : handRootWindowToSdl();
        if (!handed.size) {
            return refuse(handed.problem);
        }
        role.handed = handed.size;
        role.hideCursor = true;
    }
    return runSaver(options, role);
}
