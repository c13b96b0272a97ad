#include "video.h"

#ifdef __EMSCRIPTEN__
#include "browser_page.h"
#else
#include "built_icon.h"
#endif

#include <bit>

#ifdef _WIN32
#include <SDL_syswm.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Sets an environment variable unless the user has set it already.
void setDefault(const char* name, const char* value) {
#ifdef _WIN32
    if (std::getenv(name) == nullptr) {
        _putenv_s(name, value);
    }
#else
    setenv(name, value, 0);
#endif
}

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
    convertPage(*picture, video.shownHeight, *video.table, screen->pixels, screen->pitch);
    if (SDL_MUSTLOCK(screen)) {
        SDL_UnlockSurface(screen);
    }
}

} // namespace

#ifndef __EMSCRIPTEN__ // a page has no window icon
SDL_Surface* createIconSurface() {
    const BuiltIcon icon = builtIcon();
    SDL_Surface* surface = SDL_CreateRGBSurface(SDL_SWSURFACE, icon.width, icon.height, 32,
                                                0x00FF0000, 0x0000FF00, 0x000000FF, 0);
    if (surface == nullptr) {
        return nullptr;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) < 0) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    for (int y = 0; y < icon.height; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                              static_cast<ptrdiff_t>(y) * surface->pitch);
        for (int x = 0; x < icon.width; ++x) {
            const unsigned char* rgb = icon.rgb + (static_cast<size_t>(y) * icon.width + x) * 3;
            row[x] = SDL_MapRGB(surface->format, rgb[0], rgb[1], rgb[2]);
        }
    }
    if (SDL_MUSTLOCK(surface)) {
        SDL_UnlockSurface(surface);
    }
    return surface;
}
#endif

void chooseRendering() {
    // Full screen scales the picture; ask for whole pixels unless the user chose otherwise.
    if (std::getenv("SDL12COMPAT_SCALE_METHOD") == nullptr) {
        setDefault("SDL_RENDER_SCALE_QUALITY", "nearest");
    }
    // A 640x480 picture needs no GPU: drawing it in software keeps the GL driver (without a
    // graphics card, a software GL with a thread per core and some 90 MB) out of the process,
    // and with it the 20 ms its shutdown added to every stop. A user's own choice still wins.
    setDefault("SDL_RENDER_DRIVER", "software");
    setDefault("SDL_FRAMEBUFFER_ACCELERATION", "0");
}

bool setVideoMode(Video& video, int height) {
#ifdef __EMSCRIPTEN__
    const Uint32 flags = SDL_SWSURFACE; // full screen is the page's (browser_page.h)
#else
    const Uint32 flags = SDL_SWSURFACE | (video.fullScreen ? SDL_FULLSCREEN : 0);
#endif
    SDL_Surface* screen = SDL_SetVideoMode(screenWidth, height, 32, flags);
    if (screen == nullptr || screen->format->BytesPerPixel != 4) {
        return false;
    }
    video.screen = screen;
    video.shownHeight = height;
    video.redrawNeeded = true;
    const SDL_PixelFormat& format = *screen->format;
    // From the masks: the browser's layer leaves the shifts 0.
    const ChannelLayout layout{std::countr_zero(format.Rmask), std::countr_zero(format.Gmask),
                               std::countr_zero(format.Bmask), format.Amask};
    if (std::memcmp(&layout, &video.tableLayout, sizeof layout) != 0) {
        video.tableLayout = layout;
        video.table.reset();
    }
    return true;
}

void refreshVideo(Video& video, Console& console, const ErrorBoxLayout* box) {
    if (!refreshMayRun(console.control)) {
        return;
    }
    ScreenPage& page = console.page;
    const int height = page.height.load();
    if (height != video.shownHeight && !setVideoMode(video, height)) {
        std::fprintf(stderr, "Unable to set the video mode: %s\n", SDL_GetError());
        video.failed = true;
        return;
    }
    if (!video.table || std::memcmp(&page.palette, &video.tablePalette, sizeof page.palette)) {
        video.tablePalette = page.palette;
        video.table = makePixelPairTable(video.tablePalette, video.tableLayout);
        video.redrawNeeded = true;
    }
    if (takePageChange(page) || video.redrawNeeded) {
        // The layer uploads the whole screen on every flip, so only a new picture is flipped.
        paintSurface(video, page, box);
        video.redrawNeeded = false;
        video.flipNeeded = true;
    }
    if (video.flipNeeded) {
        SDL_Flip(video.screen);
        video.flipNeeded = false;
    }
}

void toggleFullScreen(Video& video) {
#ifdef __EMSCRIPTEN__
    // The layer's switch does nothing in a browser; the page's Fullscreen API does it.
    togglePageFullScreen();
    video.fullScreen = pageIsFullScreen();
#elif defined(_WIN32)
    // A full screen that lost the focus (to the error report's box, say) was minimised by
    // SDL: leaving it brings the window back first, then gives it its size.
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (video.fullScreen && SDL_GetWMInfo(&info) > 0 && IsIconic(info.window)) {
        ShowWindow(info.window, SW_RESTORE);
    }
    // Classic SDL 1.2 on Windows cannot switch a surface that is shown: the mode is set again,
    // and it says whether the display took the full-screen mode.
    const bool wanted = !video.fullScreen;
    video.fullScreen = wanted;
    if (!setVideoMode(video, video.shownHeight)) {
        video.fullScreen = !wanted;
        video.failed = !setVideoMode(video, video.shownHeight);
        return;
    }
    video.fullScreen = (video.screen->flags & SDL_FULLSCREEN) != 0;
#else
    if (SDL_WM_ToggleFullScreen(video.screen) != 0) {
        video.fullScreen = !video.fullScreen;
        video.redrawNeeded = true;
    }
#endif
}
