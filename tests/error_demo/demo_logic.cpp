// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "demo_logic.h"

#include "console/numbers.h"
#include "console/text_console.h"

void runErrorDemo(Console& console) {
    setGraphicsScreen(console);
    printText(console, "Type e for a run-time error.", true);
    float continued = 0;
    for (;;) {
        if (readKey(console) == "e") {
            checkIndex(console, 10001);
            stepEnd(console, errorDemoStep);
            // Only reached after Yes: show how often the logic went on.
            continued += 1;
            setTextCursor(console, 3, 1);
            printText(console, "Continued:", false);
            printNumberItem(console, continued);
        }
        stepEnd(console, 4200);
        console.services.sleepMilliseconds(5);
    }
}
