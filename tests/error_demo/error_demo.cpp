// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-error-demo: the real window with a logic that raises run-time error 9 whenever "e" is
// typed, so that the end-to-end test can see the error box, answer it and watch what follows.
// It prints where the box's buttons are, for the clicks.

#include "demo_logic.h"

#include "console/screen_page.h"
#include "frontend/error_box.h"
#include "window/program.h"

#include <cstdio>
#include <string>

namespace {

void printButtons() {
    const ErrorBoxLayout box = layoutErrorBox("Unhandled Error #9",
                                              "Line:" + std::to_string(errorDemoStep) +
                                                  "\nSubscript out of range\nContinue?",
                                              screenHeight);
    const int y = (box.buttonRow - 1) * 16 + 8;
    std::printf("yes %d %d\nno %d %d\n", (box.yesColumn - 1) * 8 + 28, y,
                (box.noColumn - 1) * 8 + 24, y);
    std::fflush(stdout);
}

} // namespace

int main() {
    printButtons();
    return runWindowProgram([](Console& console) { runErrorDemo(console); });
}
