// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// climate-map.scr: the screen saver of Windows. /s runs it full screen on the monitor, as
// Alt+Enter shows the window (borderless, at the largest whole scale, the display's mode kept),
// until a key, a click or a moved mouse; /p HWND draws into the settings' preview; /c, or no
// argument, shows the settings, which the user's registry keeps.

#include "saver_program.h"
#include "saver_settings.h"

#include "window/handed_window.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

SaverOptions keptOptions() {
    const SaverParse parse = parseSaverOptions(settingsWords(readSaverSettings()), monthToday());
    return parse.options.value_or(parseSaverOptions({}, monthToday()).options.value());
}

// The cursor where the screen has it: the window that opens and goes full screen under it
// does not move it.
std::optional<ScreenPoint> pointerOnScreen() {
    POINT at{};
    if (GetCursorPos(&at) == 0) {
        return std::nullopt;
    }
    return ScreenPoint{static_cast<int>(at.x), static_cast<int>(at.y)};
}

int refuse(const std::string& problem) {
    const std::wstring text(problem.begin(), problem.end());
    MessageBoxW(nullptr, text.c_str(), L"Climate Map screen saver", MB_OK | MB_ICONERROR);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    const std::optional<ScreenSaverCommand> command =
        parseScreenSaverCommand(std::vector<std::string>(argv + 1, argv + argc));
    if (!command) {
        return refuse("Usage: climate-map.scr [/s | /p WINDOW | /c]");
    }
    const SaverOptions options = keptOptions();
    WindowRole role;
    switch (command->mode) {
    case ScreenSaverCommand::settings: {
        const std::optional<SaverOptions> chosen = askSaverSettings(options);
        if (chosen && !writeSaverSettings(saverArguments(*chosen))) {
            return refuse("The settings could not be kept in the registry.");
        }
        return 0;
    }
    case ScreenSaverCommand::fullScreen:
        role.fullScreen = true;
        role.hideCursor = true;
        role.input = WindowInput::endsOnActivity;
        role.pointerOnScreen = pointerOnScreen;
        break;
    case ScreenSaverCommand::preview: {
        const HandedWindow handed = handWindowToSdl(command->window);
        if (!handed.size) {
            return refuse(handed.problem);
        }
        role.handed = handed.size;
        role.input = WindowInput::none;
        const unsigned long window = command->window;
        role.stillWanted = [window] { return handedWindowOpen(window); };
        break;
    }
    }
    return runSaver(options, role);
}
