// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
// The desktop's and Windows' SDL 1.2: its key symbols, and the picture Ctrl+F10 saves.

#include "host.h"

#include "window.h"

#include "frontend/land_code.h"
#include "frontend/operating_system.h"
#include "snapshot/page_image.h"

#include <cstdio>
#include <string>

// Desktop side of the window where SDL's key symbols are used as reported. Saving a picture turns
// the land into its code, then writes the shown page as a PNG that carries the code; a step that
// fails ends it with one line on standard error, and success prints the path.
SDL_keysym normalKeysym(const SDL_keysym& reported) {
    return reported;
}

std::optional<KeyName> systemKeyName(SDLKey sym) {
    // Super is tested here and not in keyName's switch, because the browser's layer gives it the
    // values of Meta and a switch cannot hold the same case twice.
    if (sym == SDLK_LSUPER || sym == SDLK_RSUPER) {
        return KeyName::modifier;
    }
    if (sym >= SDLK_WORLD_0 && sym <= SDLK_WORLD_95) {
        return KeyName::printable;
    }
    return std::nullopt;
}

void showPace(int) {} // the window has no place for it

void savePicture(Window& window) {
    const auto failed = [](const std::string& why) {
        std::fprintf(stderr, "climate-map: the picture was not saved: %s\n", why.c_str());
        std::fflush(stderr);
    };
    const LandSoFar land = landSoFar(window.console.land);
    if (!land.known) {
        return failed(land.why);
    }
    const std::string code = encodeLand(land.run);
    // The code is decoded again before anything is written, so a code that cannot be read back
    // ends the save here.
    if (const LandDecoding decoded = decodeLand(code); !decoded.ok) {
        return failed(decoded.error);
    }
    const std::string folder = picturesFolder();
    if (folder.empty()) {
        return failed("the system names no folder for pictures");
    }
    const SharedPage& page = window.console.page.shared;
    const int height = page.height.load(std::memory_order_relaxed);
    const std::vector<uint8_t> png = encodePng(
        screenWidth, height, regionRgb(page, 0, 0, screenWidth, height), {{landCodeKeyword, code}});
    // The code goes into the name as well as into the PNG, so the same land yields the same path.
    const std::string path = pathInFolder(folder, "climate-map-" + code + ".png");
    if (png.empty()) {
        return failed("the picture could not be encoded");
    }
    if (const std::string error = writeWholeFile(path, png); !error.empty()) {
        return failed("cannot write '" + path + "': " + error);
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
}
