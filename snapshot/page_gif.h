#pragma once
// The screen page as an animated GIF, written as the run goes: one frame per call, each
// holding only the rectangle that changed since the frame before, in the page's 16 colours.
// A frame is written once the next one is known, so that identical frames merge and the last
// can be held longer.

#include "console/screen_page.h"

#include <cstdint>
#include <memory>
#include <vector>

struct GifFileType;

struct GifFileCloser {
    void operator()(GifFileType* file) const;
};

struct GifRecording {
    std::unique_ptr<std::vector<uint8_t>> bytes; // the file so far
    std::unique_ptr<GifFileType, GifFileCloser> file;
    bool failed = false;
    int frameDelay = 0; // hundredths of a second
    int lastDelay = 0;
    int frames = 0;              // written so far
    std::vector<uint8_t> shown;  // what the written frames add up to; empty before the first
    std::vector<uint8_t> latest; // the newest frame, not written yet
    int latestDelay = 0;
};

// The longest delay a GIF frame can carry, in hundredths of a second.
constexpr int longestGifDelay = 65535;

// Begins the file with the page as its first frame. Delays are in hundredths of a second.
void startGif(GifRecording& gif, const SharedPage& page, int frameDelay, int lastDelay);
// Adds the page as the next frame.
void addGifFrame(GifRecording& gif, const SharedPage& page);
// Adds the page as the last frame, held for the last delay, and returns the whole file; empty
// if the encoder failed.
std::vector<uint8_t> finishGif(GifRecording& gif, const SharedPage& page);
