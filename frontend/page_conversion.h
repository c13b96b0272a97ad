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
