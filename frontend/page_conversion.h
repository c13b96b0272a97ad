// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// Turns the screen page into 32-bit window pixels through the palette.
//
// The table maps every 16-bit chunk of a page word, two pixels' colour bytes, to the two
// window pixels at once, so a refresh costs one lookup and one 8-byte store per two pixels.

#include "console/screen_page.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Where the channels of a 32-bit window pixel lie; alphaMask bits are set in every pixel.
struct ChannelLayout {
    int redShift;
    int greenShift;
    int blueShift;
    uint32_t alphaMask;
};

// The 32-bit pixel of one palette colour.
uint32_t windowPixel(const Rgb& colour, const ChannelLayout& layout);

struct PixelPairTable {
    // Entry (second << 8 | first): the pixels of colour bytes `first` then `second`, laid out
    // as they follow each other in memory. Colour bytes are taken modulo 16.
    std::array<uint64_t, 65536> pairs;
};

std::unique_ptr<PixelPairTable> makePixelPairTable(const std::array<Rgb, 16>& palette,
                                                   const ChannelLayout& layout);

// Writes rows 0..rows-1 of the page as 640 pixels each, row y at pixels + y * pitch bytes.
void convertPage(const SharedPage& page, int rows, const PixelPairTable& table, void* pixels,
                 std::ptrdiff_t pitch);

// Where the page lies on a surface at least its size: each page pixel a scale x scale square,
// the page's top-left corner at pixel (left, top) of the surface.
struct PictureFit {
    int scale = 1;
    int left = 0;
    int top = 0;
};

// The largest whole scale at which a page of width x height fits a surface of at least that
// size, centred on it.
PictureFit fitPicture(int surfaceWidth, int surfaceHeight, int width, int height);

// convertPage onto a surface whose pixels start at `pixels`, as the fit places the page: rows
// 0..rows-1 become rows x scale surface rows of 640 x scale pixels; the rest is left alone.
void convertPageFitted(const SharedPage& page, int rows, const PixelPairTable& table,
                       const PictureFit& fit, void* pixels, std::ptrdiff_t pitch);
