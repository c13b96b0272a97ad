// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// What the screen saver is told: the five answers it types itself, its pace, how long it holds
// a finished map, and where it draws. The same options on the command line of the Linux
// daemon's hack and in the Windows settings the dialog keeps.

#include "frontend/key_translation.h"
#include "frontend/land_code.h"

#include <optional>
#include <string>
#include <vector>

enum class SaverMap { temperature, altitude };

// The answers to the five questions, as the saver types them.
struct SaverAnswers {
    int month = 1;
    SaverMap map = SaverMap::temperature;
    bool freezingLine = true;
    bool highGround = true;
    int size = 1;
};

struct SaverOptions {
    SaverAnswers answers;
    bool monthGiven = false; // --month was given; otherwise the month is this month
    // --land: the land of a code, its clock reading and the keys typed at the questions, in
    // place of the answers; every start shows that land again.
    std::optional<LandRun> land;
    int stepsPerSecond = 300; // one of paceSteps; 0 is full speed
    int holdSeconds = 10;     // a finished map stays this long before new land
    // Where it draws: the window given by its id, the root window, or else the daemon's
    // ($XSCREENSAVER_WINDOW) or a window of its own.
    std::optional<unsigned long> windowId;
    bool root = false;
};

struct SaverParse {
    std::optional<SaverOptions> options; // empty when the arguments were refused or help asked
    std::string error;                   // why they were refused
    bool help = false;
};

inline constexpr int saverHoldLimit = 3600;

// Reads the arguments (without the program's name); `thisMonth` (1 to 12) is the default month.
SaverParse parseSaverOptions(const std::vector<std::string>& arguments, int thisMonth);
// The usage text of --help.
std::string saverUsage();
// The options as arguments that parseSaverOptions reads back to the same answers (or land),
// pace and hold (not where it draws; the month only when it was given): how the Windows
// settings keep them.
std::string saverArguments(const SaverOptions& options);

// What Windows asks of a screen saver: its settings (/c, and no argument), to run full screen
// (/s), or to show a preview in the window given (/p HWND). Letters of either case, the window
// after a blank or a colon.
struct ScreenSaverCommand {
    enum Mode { settings, fullScreen, preview } mode = settings;
    unsigned long window = 0; // for the preview
};
std::optional<ScreenSaverCommand>
parseScreenSaverCommand(const std::vector<std::string>& arguments);

// The key presses a person makes to give these answers: each number's digits, then Enter.
std::vector<KeyEvent> saverKeyPresses(const SaverAnswers& answers);
// The key presses a person makes to type a land code's keys: character codes as the questions
// read them (docs/land-code.md), Enter, Backspace, Tab and Ctrl+G among them.
std::vector<KeyEvent> landKeyPresses(const std::string& keys);
// Reads a land code for --land and the settings: its run, or why it is refused.
struct SaverLand {
    std::optional<LandRun> run;
    std::string error;
};
SaverLand saverLandOf(const std::string& code);
// The pace step (an index of paceSteps) of that many steps a second; empty when it has none.
std::optional<int> paceStepOf(int stepsPerSecond);
