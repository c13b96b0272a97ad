// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-map: the window on the main thread, the climate map's logic on a thread of its own.

#include "generator/climate_program.h"
#include "window/program.h"

int main() {
    return runWindowProgram([](Console& console) { runClimateProgram(console); });
}
