// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "video.h"

#include "host.h"

#include "frontend/operating_system.h"

#include <algorithm>
#include <bit>

#include <cstdio>
#include <cstdlib>

namespace {

void paintSurface(Video& video, const ScreenPage& page, const ErrorBoxLayout* box) {
    const ScreenPage* picture = &page;
    if (box != nullptr) {
        ScreenPage& copy = *video.boxPicture;
        for (int i = 0; i < pageWords; ++i) {
            putPageWord(copy, i, pageWord(page, i));
        }
        drawErrorBox(copy, *box);
        picture = &copy;
    }
    SDL_Surface* screen = video.screen;
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) < 0) {
        return;
    }
    if (video.shrunk) {
        video.unshrunk.resize(static_cast<size_t>(screenWidth) * video.shownHeight);
        convertPage(picture->shared, video.shownHeight, *video.refresh.table, video.unshrunk.data(),
                    std::ptrdiff_t{screenWidth} * 4);
        shrinkPicture(video.unshrunk.data(), screenWidth, video.shownHeight, *video.shrunk,
                      screen->pixels, screen->pitch);
    } else {
        convertPageFitted(picture->shared, video.shownHeight, *video.refresh.table, video.fit,
                          screen->pixels, screen->pitch);
    }
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
}

// The mode of a window the system handed over: its own size, the page fitted into it at the
// largest whole scale, or shrunk (scale 0) when it is smaller than the page.
VideoMode handedMode(SurfaceSize size, int height) {
    const int width = std::max(size.width, 1);
    const int rows = std::max(size.height, 1);
    if (width >= screenWidth && rows >= height) {
        return {width, rows, SDL_SWSURFACE, fitPicture(width, rows, screenWidth, height)};
    }
    return {width, rows, SDL_SWSURFACE, PictureFit{0, 0, 0}};
}

} // namespace

void chooseRendering() {
    // Full screen scales the picture; ask for whole pixels unless the user chose otherwise.
    // NOLINTNEXTLINE(concurrency-mt-unsafe): before SDL starts, as the only one to set any
    if (std::getenv("SDL12COMPAT_SCALE_METHOD") == nullptr) {
        setEnvironmentDefault("SDL_RENDER_SCALE_QUALITY", "nearest");
    }
    // A 640x480 picture needs no GPU: drawing it in software keeps the GL driver (without a
    // graphics card, a software GL with a thread per core and some 90 MB) out of the process,
    // and with it the 20 ms its shutdown added to every stop. A user's own choice still wins.
    setEnvironmentDefault("SDL_RENDER_DRIVER", "software");
    setEnvironmentDefault("SDL_FRAMEBUFFER_ACCELERATION", "0");
}

bool setVideoMode(Video& video, int height) {
    const VideoMode mode =
        video.handed ? handedMode(*video.handed, height) : videoMode(video, height);
    SDL_Surface* screen = SDL_SetVideoMode(mode.width, mode.height, 32, mode.flags);
    if (screen == nullptr || screen->format->BytesPerPixel != 4) {
        return false;
    }
    std::optional<ShrunkFit> shrunk;
    if (mode.fit.scale == 0) {
        shrunk = shrinkFit({screen->w, screen->h}, screenWidth, height);
    } else if (screen->w < mode.fit.left + screenWidth * mode.fit.scale ||
               screen->h < mode.fit.top + height * mode.fit.scale) {
        return false;
    }
    video.screen = screen;
    video.shownHeight = height;
    video.fit = mode.fit;
    video.shrunk = shrunk;
    // Around a picture smaller than the surface: black, painted once.
    if (screen->w != screenWidth || screen->h != height) {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    }
    const SDL_PixelFormat& format = *screen->format;
    // From the masks: the browser's layer leaves the shifts 0.
    useSurfaceLayout(video.refresh,
                     ChannelLayout{std::countr_zero(format.Rmask), std::countr_zero(format.Gmask),
                                   std::countr_zero(format.Bmask), format.Amask});
    return true;
}

void refreshVideo(Video& video, ControlRequests& requests, ScreenPage& screenPage,
                  const ErrorBoxLayout* box) {
    SharedPage& page = screenPage.shared;
    const std::optional<int> height = startRefresh(requests, page);
    if (!height) {
        return;
    }
    if (*height != video.shownHeight && !setVideoMode(video, *height)) {
        std::fprintf(stderr, "Unable to set the video mode: %s\n", SDL_GetError());
        video.failed = true;
        return;
    }
    if (takeRepaint(video.refresh, page)) {
        // The layer uploads the whole screen on every flip, so only a new picture is flipped.
        paintSurface(video, screenPage, box);
        video.flipNeeded = true;
    }
    if (video.flipNeeded) {
        SDL_Flip(video.screen);
        video.flipNeeded = false;
    }
}
