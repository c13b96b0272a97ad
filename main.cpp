// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-map: the window on the main thread, the climate map's logic on a thread of its own.

#include "generator/climate_program.h"
#include "window/program.h"

#include <cstdio>
#include <cstring>

namespace {

const char* const helpText =
    "Usage: climate-map [--help | --version]\n"
    "Invents a square region of land and paints its climate map in a window, after five\n"
    "questions typed into it. The manual page climate-map(6) tells the questions and keys.\n"
    "\n"
    "  --help     show this text\n"
    "  --version  show the version\n";

} // namespace

int main(int argc, char** argv) {
    // These two answer without a window; any other argument is ignored, as it always was.
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(helpText, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("climate-map " CLIMATE_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return runWindowProgram([](Console& console) { runClimateProgram(console); });
}
