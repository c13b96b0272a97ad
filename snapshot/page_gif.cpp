// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "page_gif.h"

#include <gif_lib.h>

#include <algorithm>
#include <bit>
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

constexpr GifRectangle wholeScreen{0, 0, screenWidth, screenHeight};

// Pixel i of a word is its byte i, least significant first.
void unpackWord(uint64_t word, uint8_t* pixels) {
    for (int i = 0; i < 8; ++i) {
        pixels[i] = static_cast<uint8_t>(word >> (8 * i));
    }
}

// Whether the page differs from the newest frame anywhere.
bool differsFromLatest(const GifRecording& gif, const SharedPage& page) {
    for (int i = 0; i < pageWords; ++i) {
        if (pageWord(page, i) != gif.latestWords[static_cast<size_t>(i)]) {
            return true;
        }
    }
    return false;
}

// Makes the page the newest frame: the words that changed are unpacked, and the smallest
// rectangle holding every pixel that differs becomes the frame's change.
void takeChangedWords(GifRecording& gif, const SharedPage& page) {
    int left = screenWidth, right = -1, top = screenHeight, bottom = -1;
    for (int i = 0; i < pageWords; ++i) {
        const uint64_t word = pageWord(page, i);
        uint64_t& was = gif.latestWords[static_cast<size_t>(i)];
        const uint64_t differing = word ^ was;
        if (differing == 0) {
            continue;
        }
        was = word;
        const int y = i / wordsPerRow;
        const int x = i % wordsPerRow * 8;
        unpackWord(word, gif.latest.data() + static_cast<size_t>(y) * screenWidth + x);
        // The first and last differing bytes are the first and last differing pixels.
        left = std::min(left, x + std::countr_zero(differing) / 8);
        right = std::max(right, x + 7 - std::countl_zero(differing) / 8);
        top = std::min(top, y);
        bottom = y;
    }
    gif.latestChange =
        right < 0 ? GifRectangle{} : GifRectangle{left, top, right - left + 1, bottom - top + 1};
}

// The first frame: the whole page unpacked.
void takeWholePage(GifRecording& gif, const SharedPage& page) {
    gif.latestWords.resize(pageWords);
    gif.latest.resize(static_cast<size_t>(screenWidth) * screenHeight);
    for (int i = 0; i < pageWords; ++i) {
        const uint64_t word = pageWord(page, i);
        gif.latestWords[static_cast<size_t>(i)] = word;
        unpackWord(word, gif.latest.data() + static_cast<size_t>(i) * 8);
    }
    gif.latestChange = wholeScreen;
}

bool writeLatest(GifRecording& gif) {
    // A frame always covers at least one pixel, so that its delay is shown.
    const GifRectangle area =
        gif.latestChange.width > 0 ? gif.latestChange : GifRectangle{0, 0, 1, 1};
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.UserInputFlag = false;
    control.DelayTime = std::min(gif.latestDelay, longestGifDelay);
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
    // The encoder may rewrite the line it is given, so it gets a copy.
    std::vector<GifPixelType> row(static_cast<size_t>(area.width));
    for (int y = area.top; y < area.top + area.height; ++y) {
        const auto start = gif.latest.begin() + static_cast<ptrdiff_t>(y) * screenWidth + area.left;
        std::copy(start, start + area.width, row.begin());
        if (EGifPutLine(file, row.data(), area.width) == GIF_ERROR) {
            return false;
        }
    }
    ++gif.frames;
    return true;
}

// Takes the page as the newest frame: the one before it is written, unless the two are
// alike, in which case the newest only lengthens it. Once a frame is written, the frames so far
// add up to it, so the next one's change is where it differs from the one written.
void takeFrame(GifRecording& gif, const SharedPage& page, int delay) {
    if (gif.latestWords.empty()) {
        takeWholePage(gif, page);
        gif.latestDelay = delay;
        return;
    }
    if (!differsFromLatest(gif, page)) {
        gif.latestDelay = std::min(gif.latestDelay + delay, longestGifDelay);
        return;
    }
    if (!gif.failed) {
        gif.failed = !writeLatest(gif);
    }
    takeChangedWords(gif, page);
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
    takeFrame(gif, page, frameDelay);
}

void addGifFrame(GifRecording& gif, const SharedPage& page) {
    takeFrame(gif, page, gif.frameDelay);
}

bool finishGif(GifRecording& gif, const SharedPage& page) {
    if (!gif.sink) {
        return false; // never started
    }
    if (!differsFromLatest(gif, page)) {
        // The page has not changed since the newest frame: that frame is the last one.
        gif.latestDelay =
            std::min(gif.latestDelay - gif.frameDelay + gif.lastDelay, longestGifDelay);
    } else {
        takeFrame(gif, page, gif.lastDelay);
    }
    if (!gif.failed) {
        gif.failed = !writeLatest(gif);
    }
    if (gif.file) {
        int error = 0;
        gif.failed = EGifCloseFile(gif.file.release(), &error) == GIF_ERROR || gif.failed;
    }
    return !gif.failed;
}
