// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "snapshot_pictures.h"

#include "console/text_console.h"
#include "generator/colour_key.h"
#include "snapshot/page_image.h"

#include <memory>
#include <utility>

// Makes pictures from a console's shared page: the animation takes the current page as its first
// frame and grows through a callback holding console and recording by reference, so both must
// outlive it, while the colour key is drawn on a console of its own that is dropped after
// encoding.
std::function<void()> recordAnimation(Console& console, GifRecording& gif, long frameCells,
                                      int frameDelay, int lastDelay, GifSink sink) {
    startGif(gif, console.page.shared, frameDelay, lastDelay, std::move(sink));
    return [&console, &gif, frameCells, boxes = 0L]() mutable {
        // Counting comes before the test, so with frameCells 100 the boxes 100 and 200 add frames;
        // it must not be 0.
        if (++boxes % frameCells == 0) {
            addGifFrame(gif, console.page.shared);
        }
    };
}

std::vector<uint8_t> colourKeyPng() {
    const auto console = std::make_unique<Console>();
    console->services = stillServices(0);
    setGraphicsScreen(*console);
    drawColourKey(*console);
    return encodePng(colourKeyWidth, colourKeyHeight,
                     regionRgb(console->page.shared, 0, 0, colourKeyWidth, colourKeyHeight));
}
