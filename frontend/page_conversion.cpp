// SPDX-FileCopyrightText: 2026 The climate-map developers
// SPDX-License-Identifier: GPL-2.0-or-later
#include "page_conversion.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Turns palette colours into 32-bit window pixels and expands the page's packed colour bytes
// through a table of pixel pairs. makePixelPairTable runs windowPixel on the sixteen colours and
// joins the results in pairs; convertRow then looks up four pairs per 64-bit page word, and both
// page converters drive it row by row. fitPicture supplies the scale and offsets that
// convertPageFitted applies. A table has its palette and channel layout baked in, so a change of
// either calls for a new one.
uint32_t windowPixel(const Rgb& colour, const ChannelLayout& layout) {
    return uint32_t{colour.red} << layout.redShift | uint32_t{colour.green} << layout.greenShift |
           uint32_t{colour.blue} << layout.blueShift | layout.alphaMask;
}

std::unique_ptr<PixelPairTable> makePixelPairTable(const std::array<Rgb, 16>& palette,
                                                   const ChannelLayout& layout) {
    auto table = std::make_unique<PixelPairTable>();
    // Held in 64 bits because the shift by 32 below would be undefined on a 32-bit value.
    std::array<uint64_t, 16> pixel{};
    for (int i = 0; i < 16; ++i) {
        pixel[i] = windowPixel(palette[i], layout);
    }
    for (int chunk = 0; chunk < 65536; ++chunk) {
        // Chunk 0x0201 takes pixel[1] first and pixel[2] second; the mask drops the high four bits
        // of each byte.
        const uint64_t first = pixel[chunk & 15];
        const uint64_t second = pixel[(chunk >> 8) & 15];
        // One 8-byte store puts the first pixel at the lower address.
        table->pairs[chunk] = std::endian::native == std::endian::little ? first | second << 32
                                                                         : first << 32 | second;
    }
    return table;
}

namespace {

// One page row of 640 pixels, two at a lookup; inlined, so a refresh runs as one loop.
[[gnu::always_inline]] inline void convertRow(const std::atomic<uint64_t>* words,
                                              const uint64_t* pairs, unsigned char* out) {
    for (int w = 0; w < wordsPerRow; ++w, out += 32) {
        // A relaxed load reads each word whole but orders nothing between words, so a row can mix
        // older and newer words if the page is written meanwhile.
        const uint64_t word = words[w].load(std::memory_order_relaxed);
        const uint64_t p0 = pairs[word & 0xFFFF];
        const uint64_t p1 = pairs[(word >> 16) & 0xFFFF];
        const uint64_t p2 = pairs[(word >> 32) & 0xFFFF];
        const uint64_t p3 = pairs[word >> 48];
        // memcpy stores at any alignment; an odd fit.left shifts the row by a multiple of 4 bytes,
        // not of 8.
        std::memcpy(out, &p0, 8);
        std::memcpy(out + 8, &p1, 8);
        std::memcpy(out + 16, &p2, 8);
        std::memcpy(out + 24, &p3, 8);
    }
}

} // namespace

void convertPage(const SharedPage& page, int rows, const PixelPairTable& table, void* pixels,
                 std::ptrdiff_t pitch) {
    auto* row = static_cast<unsigned char*>(pixels);
    for (int y = 0; y < rows; ++y, row += pitch) {
        convertRow(&page.pixels[static_cast<std::size_t>(y) * wordsPerRow], table.pairs.data(),
                   row);
    }
}

PictureFit fitPicture(int surfaceWidth, int surfaceHeight, int width, int height) {
    // Whole division rounds down: 640 x 480 on 1920 x 1080 gives min(3, 2) = 2, so left is 320 and
    // top 60. On a smaller surface the scale stays 1 and the offsets can turn negative.
    const int scale = std::max(1, std::min(surfaceWidth / width, surfaceHeight / height));
    return {scale, (surfaceWidth - width * scale) / 2, (surfaceHeight - height * scale) / 2};
}

void convertPageFitted(const SharedPage& page, int rows, const PixelPairTable& table,
                       const PictureFit& fit, void* pixels, std::ptrdiff_t pitch) {
    auto* corner =
        static_cast<unsigned char*>(pixels) + fit.top * pitch + std::ptrdiff_t{fit.left} * 4;
    if (fit.scale == 1) {
        convertPage(page, rows, table, corner, pitch);
        return;
    }
    // A row is converted once, widened into its first surface row, and that row copied to
    // the others of its square.
    std::array<uint32_t, screenWidth> converted;
    // Only the picture's width is copied, not the whole pitch, so the margins beside it keep their
    // pixels.
    const size_t rowBytes = static_cast<size_t>(screenWidth) * fit.scale * 4;
    unsigned char* row = corner;
    for (int y = 0; y < rows; ++y) {
        convertRow(&page.pixels[static_cast<std::size_t>(y) * wordsPerRow], table.pairs.data(),
                   reinterpret_cast<unsigned char*>(converted.data()));
        auto* out = reinterpret_cast<uint32_t*>(row);
        for (const uint32_t pixel : converted) {
            out = std::fill_n(out, fit.scale, pixel);
        }
        unsigned char* first = row;
        // One step here and scale - 1 in the copy loop leave `row` at the next page row's square.
        row += pitch;
        for (int copy = 1; copy < fit.scale; ++copy, row += pitch) {
            std::memcpy(row, first, rowBytes);
        }
    }
}
