// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-error-demo: the real window with a logic that raises run-time error 9 whenever "e" is
// typed, so that the end-to-end test can see the error box, answer it and watch what follows.
// It prints where the box's buttons are, for the clicks.

#include "console/numbers.h"
#include "console/text_console.h"
#include "frontend/error_box.h"
#include "window/program.h"

#include <cstdio>

namespace {

constexpr int errorStep = 4242;

void printButtons() {
    const ErrorBoxLayout box = layoutErrorBox(
        "Unhandled Error #9",
        "Line:" + std::to_string(errorStep) + "\nSubscript out of range\nContinue?", screenHeight);
    const int y = (box.buttonRow - 1) * 16 + 8;
    std::printf("yes %d %d\nno %d %d\n", (box.yesColumn - 1) * 8 + 28, y,
                (box.noColumn - 1) * 8 + 24, y);
    std::fflush(stdout);
}

} // namespace

int main() {
    printButtons();
    return runWindowProgram([](Console& console) {
        setGraphicsScreen(console);
        printText(console, "Type e for a run-time error.", true);
        float continued = 0;
        for (;;) {
            if (readKey(console) == "e") {
                checkIndex(console, 10001);
                stepEnd(console, errorStep);
                // Only reached after Yes: show how often the logic went on.
                continued += 1;
                setTextCursor(console, 3, 1);
                printText(console, "Continued:", false);
                printNumberItem(console, continued);
            }
            stepEnd(console, 4200);
            console.platform.sleepMilliseconds(5);
        }
    });
}
