// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "page_gif.h"

#include "page_image.h"

#include <gif_lib.h>

#include <algorithm>
#include <utility>

void GifFileCloser::operator()(GifFileType* file) const {
    int error = 0;
    EGifCloseFile(file, &error);
}

namespace {

int writeToSink(GifFileType* file, const GifByteType* data, int length) {
    const GifSink& sink = *static_cast<const GifSink*>(file->UserData);
    return sink(data, static_cast<size_t>(length)) ? length : 0;
}

struct Rectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The smallest rectangle holding every pixel that differs; width 0 when none does.
Rectangle changedRectangle(const std::vector<uint8_t>& before, const std::vector<uint8_t>& after) {
    if (before.empty()) {
        return {0, 0, screenWidth, screenHeight};
    }
    int left = screenWidth, right = -1, top = screenHeight, bottom = -1;
    for (int y = 0; y < screenHeight; ++y) {
        const uint8_t* was = before.data() + static_cast<size_t>(y) * screenWidth;
        const uint8_t* now = after.data() + static_cast<size_t>(y) * screenWidth;
        const auto first = std::mismatch(was, was + screenWidth, now);
        if (first.first == was + screenWidth) {
            continue;
        }
        int last = screenWidth - 1;
        while (was[last] == now[last]) {
            --last;
        }
        left = std::min(left, static_cast<int>(first.first - was));
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right < 0) {
        return {};
    }
    return {left, top, right - left + 1, bottom - top + 1};
}

bool writeFrame(GifRecording& gif, const std::vector<uint8_t>& pixels, int delay) {
    const Rectangle changed = changedRectangle(gif.shown, pixels);
    // A frame always covers at least one pixel, so that its delay is shown.
    const Rectangle area = changed.width > 0 ? changed : Rectangle{0, 0, 1, 1};
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::min(delay, longestGifDelay);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    GifFileType* file = gif.file.get();
    if (EGifPutExtension(file, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) ==
            GIF_ERROR ||
        EGifPutImageDesc(file, area.left, area.top, area.width, area.height, false, nullptr) ==
            GIF_ERROR) {
        return false;
    }
    std::vector<GifPixelType> row(static_cast<size_t>(area.width));
    for (int y = area.top; y < area.top + area.height; ++y) {
        const auto start = pixels.begin() + static_cast<ptrdiff_t>(y) * screenWidth + area.left;
        std::copy(start, start + area.width, row.begin());
        if (EGifPutLine(file, row.data(), area.width) == GIF_ERROR) {
            return false;
        }
    }
    gif.shown = pixels;
    ++gif.frames;
    return true;
}

// Takes the page as the newest frame: the one before it is written, unless the two are
// alike, in which case the newest only lengthens it.
void takeFrame(GifRecording& gif, std::vector<uint8_t> pixels, int delay) {
    if (pixels == gif.latest) {
        gif.latestDelay = std::min(gif.latestDelay + delay, longestGifDelay);
        return;
    }
    if (!gif.failed && !gif.latest.empty()) {
        gif.failed = !writeFrame(gif, gif.latest, gif.latestDelay);
    }
    gif.latest = std::move(pixels);
    gif.latestDelay = delay;
}

bool writeHeader(GifRecording& gif, const SharedPage& page) {
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) {
        colours[i] = {page.palette[i].red, page.palette[i].green, page.palette[i].blue};
    }
    ColorMapObject* map = GifMakeMapObject(16, colours);
    if (map == nullptr) {
        return false;
    }
    GifFileType* file = gif.file.get();
    EGifSetGifVersion(file, true);
    const bool described =
        EGifPutScreenDesc(file, screenWidth, screenHeight, 8, 0, map) != GIF_ERROR;
    GifFreeMapObject(map);
    // Played in a loop for ever.
    static const GifByteType application[] = "NETSCAPE2.0";
    static const GifByteType loop[] = {1, 0, 0};
    return described && EGifPutExtensionLeader(file, APPLICATION_EXT_FUNC_CODE) != GIF_ERROR &&
           EGifPutExtensionBlock(file, 11, application) != GIF_ERROR &&
           EGifPutExtensionBlock(file, 3, loop) != GIF_ERROR &&
           EGifPutExtensionTrailer(file) != GIF_ERROR;
}

} // namespace

void startGif(GifRecording& gif, const SharedPage& page, int frameDelay, int lastDelay,
              GifSink sink) {
    gif = GifRecording{};
    gif.sink = std::make_unique<GifSink>(std::move(sink));
    gif.frameDelay = frameDelay;
    gif.lastDelay = lastDelay;
    int error = 0;
    gif.file.reset(EGifOpen(gif.sink.get(), writeToSink, &error));
    gif.failed = gif.file == nullptr || !writeHeader(gif, page);
    takeFrame(gif, pageIndices(page), frameDelay);
}

void addGifFrame(GifRecording& gif, const SharedPage& page) {
    takeFrame(gif, pageIndices(page), gif.frameDelay);
}

bool finishGif(GifRecording& gif, const SharedPage& page) {
    if (!gif.sink) {
        return false; // never started
    }
    std::vector<uint8_t> last = pageIndices(page);
    if (last == gif.latest) {
        // The page has not changed since the newest frame: that frame is the last one.
        gif.latestDelay =
            std::min(gif.latestDelay - gif.frameDelay + gif.lastDelay, longestGifDelay);
    } else {
        takeFrame(gif, std::move(last), gif.lastDelay);
    }
    if (!gif.failed) {
        gif.failed = !writeFrame(gif, gif.latest, gif.latestDelay);
    }
    if (gif.file) {
        int error = 0;
        gif.failed = EGifCloseFile(gif.file.release(), &error) == GIF_ERROR || gif.failed;
    }
    return !gif.failed;
}
