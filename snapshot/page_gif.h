// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The screen page as an animated GIF, written as the run goes: one frame per call, each
// holding only the rectangle that changed since the frame before, in the page's 16 colours.
// Only the page words that changed since the frame before are unpacked.
// A frame is written once the next one is known, so that identical frames merge and the last
// can be held longer. The bytes go to a sink as they are made, so a recording holds no more
// than two pages whatever its length.

#include "console/screen_page.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct GifFileType;

struct GifFileCloser {
    void operator()(GifFileType* file) const;
};

// Takes the next bytes of the file; false when it cannot.
using GifSink = std::function<bool(const uint8_t* bytes, size_t length)>;

// Pixels from (left, top), width x height; width 0 when empty.
struct GifRectangle {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

struct GifRecording {
    // Where the file goes; behind a pointer of its own, as the encoder keeps its address.
    std::unique_ptr<GifSink> sink;
    std::unique_ptr<GifFileType, GifFileCloser> file;
    bool failed = false;
    int frameDelay = 0; // hundredths of a second
    int lastDelay = 0;
    int frames = 0; // written so far
    // The newest frame, not written yet: the page's words as they were taken, and their colour
    // indices, one byte a pixel. A new frame compares words and unpacks only those that changed.
    std::vector<uint64_t> latestWords; // empty before the first frame
    std::vector<uint8_t> latest;
    int latestDelay = 0;
    // Where the newest frame differs from what the written frames add up to: the frame before
    // it, or the whole screen for the first.
    GifRectangle latestChange;
};

// The longest delay a GIF frame can carry, in hundredths of a second.
constexpr int longestGifDelay = 65535;

// Begins the file with the page as its first frame. Delays are in hundredths of a second.
void startGif(GifRecording& gif, const SharedPage& page, int frameDelay, int lastDelay,
              GifSink sink);
// Adds the page as the next frame.
void addGifFrame(GifRecording& gif, const SharedPage& page);
// Adds the page as the last frame, held for the last delay, and ends the file; false if the
// encoder or the sink failed, or the recording never started.
bool finishGif(GifRecording& gif, const SharedPage& page);
