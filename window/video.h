// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The window's picture: the video mode, the refresh from the screen page, full screen.

#include "frontend/error_box.h"
#include "frontend/page_refresh.h"
#include "frontend/picture_shrink.h"

#include "console/console.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <vector>

struct Video {
    SDL_Surface* screen = nullptr;
    int shownHeight = 0;
    bool fullScreen = false;
    // Where the page lies on the surface; a surface larger than the page is black around it.
    PictureFit fit;
    // Where the window's top-left corner stood before full screen, for the way back where the
    // system leaves that to the program (Windows).
    int windowedLeft = 0;
    int windowedTop = 0;
    // Set when a mode change fails during the run: the window then closes.
    bool failed = false;
    // The system's window the picture goes into, of this size (a screen saver's): the surface
    // takes its size. A window smaller than the page shows it shrunk, converted first into
    // `unshrunk`.
    std::optional<SurfaceSize> handed;
    std::optional<ShrunkFit> shrunk;
    std::vector<uint32_t> unshrunk;

    // When to convert the page and through which table; refresh.redrawNeeded converts and
    // flips at the next refresh whatever the page says.
    PageRefresh refresh;
    bool flipNeeded = false; // show the surface again as it stands

    // An error box is painted over a copy of the page; the page stays as the logic left it.
    std::unique_ptr<ScreenPage> boxPicture = std::make_unique<ScreenPage>();
};

// Rendering hints, set before SDL starts.
void chooseRendering();
// Opens or changes the mode that shows a page of the given height (640 wide, or full screen
// as the system has it); false when SDL cannot.
bool setVideoMode(Video& video, int height);
// Shows the page, with `box` over it when one is up, if the page changed or a redraw is due.
// Stays away from the page while the logic replaces it.
void refreshVideo(Video& video, ControlRequests& requests, ScreenPage& page,
                  const ErrorBoxLayout* box);
